/*
 * Drives the sheet of a story event in a popup scene: loads a story, presses its buttons by path
 * and checks the modals and the chapter openings. The fixture installs a recorder for the story
 * screens, so an opening ends as an entry that Opened turns into a line of text. Loads and clicks
 * are followed by Settle before the openings and the sheet's active state are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "player/GameSheetListScreen.h"
#include "support/PopupScene.h"
#include "support/RecordedStoryScreens.h"

using namespace fk;

namespace {

class GameSheetTest : public ::testing::Test, public test::PopupScene {
protected:
  // The sheet is added after the recorder is installed, because sheet is declared below it.
  GameSheetTest() : sheet(Add<GameSheetListScreen>("GameSheetListScreen")) {
    story.event_id = 42;
    story.title = "The Gala";
    story.description = "One night only.";
  }
  // What the sheet handed the chapter-opening helper: id, title, option, and whether it asked for a cover or the
  // top bars.
  std::vector<std::string> Opened() {
    std::vector<std::string> lines;
    // With a cover and bars asked for, " cover bars" would follow the option.
    for (const ChapterOpening& o : recorded.openings)
      lines.push_back(std::to_string(o.id) + " " + o.title + " " + o.option + (o.coverUrl ? " cover" : "") +
                      (o.thumbnailUrl ? " bars" : ""));
    return lines;
  }

  // Declared before the installation that refers to it, so it also outlives it.
  test::RecordedStoryScreens recorded{StoryScreens::Fallback()};
  StoryScreens::Scoped installed{recorded};
  GameSheetListScreen& sheet;
  AppData::StoriesItem story;
};

TEST_F(GameSheetTest, WithoutAStoryNothingOpens) {
  sheet.Load(nullptr);
  Settle();
  EXPECT_TRUE(Modals().empty());
  EXPECT_FALSE(sheet.GetObject().ActiveSelf());
}

TEST_F(GameSheetTest, ShowsTheStoryAndPlayOpensItsChapterTitleAfterClosing) {
  sheet.Load(&story);
  Settle();
  EXPECT_EQ(Modals(), std::vector<std::string>{"GameSheetListScreen"});
  EXPECT_EQ(sheet.gameSheet->titleTxt->text, "The Gala");
  EXPECT_EQ(sheet.gameSheet->descriptionTxt->text, "One night only.");

  ASSERT_TRUE(Click(sheet.GetObject(), "Panel/PlayButton"));
  EXPECT_TRUE(Modals().empty());
  Settle();
  // An event: no cover preloaded, the top bars left as they are.
  EXPECT_EQ(Opened(), std::vector<std::string>{"42 The Gala EVENT"});
  EXPECT_FALSE(sheet.GetObject().ActiveSelf());
}

TEST_F(GameSheetTest, CloseOpensNothingAndTheNextLoadReplacesTheStory) {
  sheet.Load(&story);
  Settle();
  ASSERT_TRUE(Click(sheet.GetObject(), "Panel/CloseButton"));
  Settle();
  EXPECT_TRUE(Modals().empty());
  EXPECT_TRUE(Opened().empty());

  AppData::StoriesItem other;
  other.event_id = 7;
  other.title = "Other";
  // The same sheet is loaded again: a story left over from the first load would open as 42, not 7.
  sheet.Load(&other);
  Settle();
  EXPECT_EQ(sheet.gameSheet->titleTxt->text, "Other");
  ASSERT_TRUE(Click(sheet.GetObject(), "Panel/PlayButton"));
  Settle();
  EXPECT_EQ(Opened(), std::vector<std::string>{"7 Other EVENT"});
}

} // namespace
