// The answer algorithm both play screens share: what a pressed answer checks, in which order, and what it leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "story/AbsGamePlayScreen.h"
#include "story/GameDataWrapper.h"
#include "story/GamePlayScreenState.h"
#include "support/TempDir.h"

namespace fk {
namespace {

// The engine's two answers to the screen, set by the test.
class ScriptedEngine : public GameDataWrapper {
public:
  int result = 1;
  const AppData::Product* offered = nullptr;
  bool loading = false;
  std::vector<std::string> asked;

  int CanSendAnswer(int answerSelected, int choice, const AppData::Product*& product) override {
    asked.push_back(std::to_string(answerSelected) + ":" + std::to_string(choice));
    product = offered;
    return result;
  }
  bool IsLoadingPanelEnabled() const override { return loading; }
};

class RecordingScreen : public AbsGamePlayScreen {
public:
  ScriptedEngine* engine = nullptr;
  GamePlayScreenState step;
  std::vector<std::string> did;

  void GoWithAutoPlay(const std::string&) override {}

protected:
  BaseGameWrapper* AnswerEngine() override { return engine; }
  const GamePlayScreenState* AnswerStep() const override { return &step; }
  void HideTapHint() override { did.push_back("hint hidden"); }
  void OfferCurrency(const AppData::Product* product, int n) override {
    did.push_back(std::string(product ? "offer" : "store") + " for " + std::to_string(n));
  }
  void EchoAnswer(int n) override { did.push_back("echo " + std::to_string(n)); }
  void SendChosenAnswer(int value) override { did.push_back("send " + std::to_string(value)); }
};

TEST(AnswerAlgorithm, ChecksTheAnswerAndTheGateBeforeThePriceAndSendsOnlyWhatWasChosen) {
  test::TempDir dir;
  engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR});
  engine::Scene scene;
  ScriptedEngine engine;
  AppData::Product product;
  auto& screen = scene.CreateObject("Screen").AddComponent<RecordingScreen>();
  screen.engine = &engine;
  screen.step.answerTextsValue->assign({1, 2}); // two answers, choice values 1 and 2
  std::vector<int> checks;
  screen.AnswerChecked.Add([&](int check) { checks.push_back(check); });

  const struct {
    const char* name;
    int n;
    bool nextEnabled, ignoreNext, ignorePurchase, loading;
    int result;
    bool withProduct;
    std::vector<std::string> asked;
    std::vector<std::string> did;
    bool gateAfter; // nextEnabled afterwards
  } cases[] = {
      {"sent", 1, true, false, false, false, 1, false, {"1:2"}, {"hint hidden", "echo 1", "send 2"}, false},
      {"being unlocked", 0, true, false, false, false, 0, false, {"0:1"}, {}, true},
      {"short, with an offer", 1, true, false, false, false, 2, true, {"1:2"}, {"offer for 1"}, true},
      {"short, no product: the store", 1, true, false, false, false, 2, false, {"1:2"}, {"store for 1"}, true},
      {"taps closed: nothing asked", 1, false, false, false, false, 1, false, {}, {}, false},
      {"forwarded past the gate",
       1,
       false,
       true,
       false,
       false,
       1,
       false,
       {"1:2"},
       {"hint hidden", "echo 1", "send 2"},
       false},
      {"bought and replayed", 0, false, true, true, false, 0, false, {}, {"hint hidden", "echo 0", "send 1"}, false},
      {"beyond the list: nothing asked", 2, true, false, false, false, 1, false, {}, {}, true},
      {"negative", -1, true, false, false, false, 1, false, {}, {}, true},
      {"loading: ignored even forwarded", 0, true, true, true, true, 1, false, {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.asked.clear();
    screen.did.clear();
    checks.clear();
    engine.result = c.result;
    engine.offered = c.withProduct ? &product : nullptr;
    engine.loading = c.loading;
    screen.nextEnabled = c.nextEnabled;
    screen.OnAnswerButton(c.n, c.ignoreNext, c.ignorePurchase);
    EXPECT_EQ(engine.asked, c.asked);
    EXPECT_EQ(screen.did, c.did);
    EXPECT_EQ(screen.nextEnabled, c.gateAfter);
    if (c.ignorePurchase && !c.did.empty())
      EXPECT_EQ(checks, std::vector<int>{-1});
    else if (!c.asked.empty())
      EXPECT_EQ(checks, std::vector<int>{c.result});
    else
      EXPECT_TRUE(checks.empty());
  }
  // The one-argument form is the full form with both flags off.
  screen.nextEnabled = false;
  screen.did.clear();
  screen.OnAnswerButton(0);
  EXPECT_TRUE(screen.did.empty());
}

} // namespace
} // namespace fk
