// A label that shows a text key of the loaded dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "support/LocalizationEnv.h"
#include "ui/LocalizedLabel.h"

using namespace fk;
using test::LocalizationTest;

namespace {

// Labels under /Canvas/Panel with a loaded French dictionary.
class LocalizedLabelTest : public LocalizationTest {
protected:
  // The dictionary goes in before a test makes its first label, because a label fills in its text
  // as soon as it is enabled.
  LocalizedLabelTest() {
    panel = &scene.CreateObject("Panel", &scene.CreateObject("Canvas"));
    Manager().localTextDictionary = LocalizationManager::Dictionary{{"HELLO", "Bonjour"}, {"BYE", "Au revoir"}};
  }
  // The Text is added before the label so that the label finds it when it is enabled; with a
  // dictionary loaded, the returned label already shows its result. Without a parent the object
  // goes under panel.
  LocalizedLabel& MakeLabel(const std::string& designed, const std::string& key = "", bool capitalize = true,
                            bool textMesh = false, engine::Object* parent = nullptr) {
    engine::Object& object = scene.CreateObject("Label", parent ? parent : panel);
    object.AddComponent<engine::ui::Text>().text = designed;
    return object.AddComponent<LocalizedLabel>(key, capitalize, textMesh);
  }
  static std::string Shown(const LocalizedLabel& label) {
    return label.GetObject().GetComponent<engine::ui::Text>()->text;
  }

  engine::Object* panel = nullptr;
};

} // namespace

// A template starts with "!!". The rest is cut at each "$$", and the pieces alternate between
// literal and key: "!!a $$HELLO$$ b $$BYE" gives "a ", HELLO, " b " and BYE. In "!!a$$$$b" the key
// between the markers is empty and adds nothing. A key without an entry is shown as itself.
TEST_F(LocalizedLabelTest, TemplatesJoinLiteralsAndTextsWithoutUpperCase) {
  struct Case {
    const char* designed;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{
           {"!!Hi $$HELLO$$!", "Hi Bonjour!"},
           {"!!$$HELLO$$", "Bonjour"},
           {"!!$$HELLO$$ $$BYE$$", "Bonjour Au revoir"},
           {"!!a $$HELLO$$ b$$", "a Bonjour b"},               // ends with a marker: an empty literal
           {"!!a $$HELLO$$ b $$BYE", "a Bonjour b Au revoir"}, // odd markers: the last piece is a key
           {"!!x $$MISSING$$", "x MISSING"},
           {"!!a$$$$b", "ab"},
           {"!!plain text", "plain text"},
           {"!!", ""},
       }) {
    SCOPED_TRACE(c.designed);
    // Passing BYE shows that the template wins over a key: "!!plain text" stays as it is.
    // Capitalising is left on, yet the texts keep their case.
    LocalizedLabel& label = MakeLabel(c.designed, "BYE");
    EXPECT_TRUE(label.stringParseTranslation);
    EXPECT_EQ(Shown(label), c.shown); // filled when enabled with a dictionary present
  }
}

TEST_F(LocalizedLabelTest, KeyedLabelsAndRichTextLabelsAreNeverTemplates) {
  EXPECT_EQ(Shown(MakeLabel("designed", "HELLO")), "BONJOUR");
  EXPECT_EQ(Shown(MakeLabel("designed", "HELLO", false)), "Bonjour");
  // A single "!" does not make a template, so the key decides.
  EXPECT_EQ(Shown(MakeLabel("!x$$HELLO$$", "BYE")), "AU REVOIR");
  LocalizedLabel& rich = MakeLabel("!!$$HELLO$$", "BYE", false, true);
  EXPECT_FALSE(rich.stringParseTranslation);
  EXPECT_EQ(rich.textMeshComponent.Get(), rich.GetObject().GetComponent<engine::ui::Text>());
  EXPECT_EQ(Shown(rich), "Au revoir");
}

TEST_F(LocalizedLabelTest, AnEmptyKeyKeepsTheDesignedTextAndWarnsAtEveryRefresh) {
  // The capture has to be open before the label is made, since the first warning comes from
  // enabling it.
  engine::LogCapture log;
  LocalizedLabel& label = MakeLabel("designed");
  label.SetTextFromKey();
  EXPECT_EQ(Shown(label), "designed");
  const std::string warning = "Localization key for gameobject: Label is missing (/Canvas/Panel/Label)";
  const std::string& text = log.Text();
  std::size_t count = 0;
  for (std::size_t at = text.find(warning); at != std::string::npos; at = text.find(warning, at + 1)) ++count;
  EXPECT_EQ(count, 2u); // when enabled, then the explicit refresh
}

TEST_F(LocalizedLabelTest, ALoadRefreshesEveryLabelEnabledOrNotAndADestroyedLabelUnsubscribes) {
  // Drops the dictionary from the constructor, so the labels are enabled with nothing to show and
  // only a load can fill them.
  Manager().ClearMemory();
  engine::Object& hidden = scene.CreateObject("Hidden", panel);
  hidden.SetActive(false);
  LocalizedLabel& shown = MakeLabel("designed", "HELLO", false);
  // Under an inactive parent this label is not enabled before the load, so its refresh cannot
  // depend on having been enabled.
  LocalizedLabel& inactive = MakeLabel("designed", "HELLO", false, false, &hidden);
  LocalizedLabel& disabled = MakeLabel("designed", "HELLO", false);
  disabled.SetEnabled(false);
  LocalizedLabel& gone = MakeLabel("designed", "HELLO", false);
  EXPECT_EQ(Shown(shown), "designed"); // nothing loaded yet

  // Compared as a difference, since the other labels stay subscribed.
  const std::size_t listeners = Manager().OnLocalizationInitialized.Count();
  scene.Destroy(gone.GetObject());
  EXPECT_EQ(Manager().OnLocalizationInitialized.Count(), listeners - 1);

  ASSERT_TRUE(Load(std::nullopt));
  EXPECT_EQ(Shown(shown), "Bonjour");
  EXPECT_EQ(Shown(inactive), "Bonjour");
  EXPECT_EQ(Shown(disabled), "Bonjour");
}

TEST_F(LocalizedLabelTest, ALabelAddedWithoutItsTextFindsItLater) {
  engine::Object& object = scene.CreateObject("Late", panel);
  // There is no Text yet, so the label starts without one; the refresh below looks it up again and
  // keeps it.
  LocalizedLabel& label = object.AddComponent<LocalizedLabel>("HELLO", false);
  EXPECT_FALSE(label.textComponent);
  auto& text = object.AddComponent<engine::ui::Text>();
  label.SetTextFromKey();
  EXPECT_EQ(text.text, "Bonjour");
  EXPECT_EQ(label.textComponent.Get(), &text);
}
