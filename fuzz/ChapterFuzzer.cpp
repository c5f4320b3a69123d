// A chapter reply as the story engine loads and plays it: the start request answered with the bytes (status 200,
// JSON), the reply accepted or refused, the first sequence's files asked of the download cache, the first step
// computed; an input of odd length starts a match's chat chapter instead, whose history request gets the same bytes.
// A chapter that loads is then played step by step as the program's driver plays it (taps, the first free answer,
// a typed name), its saves answered by a scripted server, until its end or a step that does not move.
#include <cstdint>
#include <memory>

#include "StoryEnv.h"
#include "core/api/RestApi.h"
#include "story/GameDataWrapper.h"
#include "story/StepTranscript.h"
#include "support/Pump.h"

namespace {

using engine::http::ScriptedTransport;
constexpr int kStory = 77;
constexpr int kMaxSteps = 64;

struct Harness : fuzz::StoryEnv {
  Harness() {
    fk::GameManager::Instance()->localSaveGame.reset(); // its file has a target of its own
  }
};

// One step answered as the program's driver answers it; false when the chapter is over.
bool Answer(fk::GameDataWrapper& story, const fk::GamePlayScreenState& step, fk::GamePlayScreenState& next) {
  auto take = [&](const fk::GamePlayScreenState& s) { next = s; };
  if (step.endOfChapter_Completed || step.sceneHasRushModeChoice) return false;
  const fk::AppData::Product* product = nullptr;
  if (step.sceneHasInputPanel && !step.fastPlayBackMode) {
    story.SendInputString("Biscuit", take);
  } else if (step.sceneHasAnswers && !step.fastPlayBackMode && step.answerTextsValue &&
             !step.answerTextsValue->empty()) {
    int n = 0;
    while (step.answerTextsPrices && static_cast<std::size_t>(n) < step.answerTextsPrices->size() &&
           (*step.answerTextsPrices)[static_cast<std::size_t>(n)] > 0 &&
           static_cast<std::size_t>(n + 1) < step.answerTextsValue->size())
      ++n;
    const int value = (*step.answerTextsValue)[static_cast<std::size_t>(n)];
    if (story.CanSendAnswer(n, value, product) != 1) return false;
    story.SendAnswer(value, take);
  } else {
    if (story.CanSendSingleAnswer(product) != 1) return false;
    story.SendAnswer(step.answerTextsValue && step.answerTextsValue->size() == 1 ? step.answerTextsValue->front() : 1,
                     take);
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  const std::string text(fuzz::Bytes(data, size));
  const bool match = size % 2 == 1;
  // Each input plays afresh: the same signed-in player, a new engine, a new script of the server.
  fk::GameManager::Instance()->gameData->User.emplace().AuthToken = "fuzz-token";
  auto story = std::make_unique<fk::GameDataWrapper>();
  story->SetGameID(kStory, match ? "MATCH" : "");
  ScriptedTransport& transport = h.env.NewTransport();
  transport.ScriptPrefix("", {ScriptedTransport::Reply(200, R"({"status":"OK","payload":{}})", fuzz::Env::Json())});
  transport.Script(match ? fk::RestApi::PutAPI_StartMatch(kStory) : fk::RestApi::PutAPI_StartGame(kStory, 0),
                   {ScriptedTransport::Reply(200, text, fuzz::Env::Json())});
  transport.ScriptMatching([](const engine::http::Request& r) { return r.url.find("/history") != std::string::npos; },
                           {ScriptedTransport::Reply(200, text, fuzz::Env::Json())});
  bool loaded = false;
  story->StartChapter(
      0, nullptr, [&] { loaded = true; }, nullptr, nullptr, true, false);
  test::RunUntilIdle(h.scene);

  if (loaded) {
    story->SwitchToNormalChapter(); // a replayed history goes on into its chapter
    fk::GamePlayScreenState step = story->GetInitialGamePlayScreenState();
    fk::DescribeStep(story->GetGameWrapperState(), step);
    step.ToJson();
    for (int i = 0; i < kMaxSteps; ++i) {
      const fk::InGameWrapperState before = story->GetGameWrapperState();
      fk::GamePlayScreenState next;
      if (!Answer(*story, step, next)) break;
      h.scene.Tick(1.0 / h.scene.TargetFrameRate()); // a step a frame, as the driver plays: the saves' replies come
      fk::DescribeStep(story->GetGameWrapperState(), next);
      const fk::InGameWrapperState& after = story->GetGameWrapperState();
      if (after.sequence_no == before.sequence_no && after.plan_no == before.plan_no &&
          after.dialog_no == before.dialog_no && !next.sceneHasInputPanel)
        break;
      step = next;
    }
    test::RunUntilIdle(h.scene);
  }

  h.Reset();
  return 0;
}
