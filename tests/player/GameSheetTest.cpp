#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GameSheetListScreen.h"
#include "support/PopupScene.h"

using namespace fk;

namespace {

// The chapter title screen, writing down what it was opened with instead of starting a chapter.
class RecordingChapterTitle : public ChapterTitleCanvas {
public:
  explicit RecordingChapterTitle(std::vector<std::vector<std::string>>& opened) : opened_(opened) {}
  std::string ScreenName() const override { return "ChapterTitleCanvas"; }
  void OnScreenInit(const std::vector<std::string>& parameters) override {
    opened_.push_back(parameters);
    CustomCanvasSceneObject::OnScreenInit(parameters);
  }

private:
  std::vector<std::vector<std::string>>& opened_;
};

class GameSheetTest : public ::testing::Test, public test::PopupScene {
protected:
  GameSheetTest() : sheet(Add<GameSheetListScreen>("GameSheetListScreen")) {
    Add<RecordingChapterTitle>("ChapterTitleCanvas", opened);
    story.event_id = 42;
    story.title = "The Gala";
    story.description = "One night only.";
  }
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (CustomCanvasSceneObject* s : Nav().Screens()) names.push_back(s->ScreenName());
    return names;
  }

  std::vector<std::vector<std::string>> opened;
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
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"42", "The Gala", "0", "", "EVENT"}}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"BaseScreen", "ChapterTitleCanvas"}));
  EXPECT_FALSE(sheet.GetObject().ActiveSelf());
}

TEST_F(GameSheetTest, CloseOpensNothingAndTheNextLoadReplacesTheStory) {
  sheet.Load(&story);
  Settle();
  ASSERT_TRUE(Click(sheet.GetObject(), "Panel/CloseButton"));
  Settle();
  EXPECT_TRUE(Modals().empty());
  EXPECT_TRUE(opened.empty());

  AppData::StoriesItem other;
  other.event_id = 7;
  other.title = "Other";
  sheet.Load(&other);
  Settle();
  EXPECT_EQ(sheet.gameSheet->titleTxt->text, "Other");
  ASSERT_TRUE(Click(sheet.GetObject(), "Panel/PlayButton"));
  Settle();
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"7", "Other", "0", "", "EVENT"}}));
}

} // namespace
