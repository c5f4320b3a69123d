/*
 * Opens the selection list with texts or with full items, clicks its rows and buttons and checks
 * the answers, the cancels and the closing. The fixture's Show passes handlers that record into
 * answers and cancels, so a test reads there what the popup reported. Content() holds one child
 * per row, and the helpers read the rows from it afresh on each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/PopupScene.h"
#include "ui/SelectionPopupScreen.h"

using namespace fk;

namespace {

class SelectionPopupTest : public ::testing::Test, public test::PopupScene {
protected:
  SelectionPopupTest() : popup(Add<SelectionPopupScreen>("SelectionPopupScreen")) {}

  // Settles after opening, so that the rows are there to be read and clicked. selected is an index
  // from zero; -1 leaves all rows off.
  void Show(const std::vector<std::string>& items, int selected) {
    popup.Display(
        "Pick one", items, selected, [this](const std::string& id) { answers.push_back(id); }, [this] { ++cancels; });
    Settle();
  }
  engine::Object& Content() { return *popup.contentParent.Get(); }
  // Nothing is checked here: i must be below ChildCount(). A reference kept from before another
  // Display is not to be used after it, as the rows are replaced.
  SelectionItemView& Row(std::size_t i) { return *Content().Child(i)->GetComponent<SelectionItemView>(); }
  // Which rows are on, as "010".
  std::string OnRows() {
    std::string text;
    for (std::size_t i = 0; i < Content().ChildCount(); ++i) text += Row(i).toggle->IsOn() ? '1' : '0';
    return text;
  }
  bool Open() { return popup.GetObject().ActiveSelf(); }

  SelectionPopupScreen& popup;
  std::vector<std::string> answers;
  int cancels = 0;
};

TEST_F(SelectionPopupTest, TextsAreRowsNumberedFromZeroWithTheSelectedOneOn) {
  Show({"A", "B", "C"}, 1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Modals(), std::vector<std::string>{"SelectionPopupScreen"});
  EXPECT_EQ(popup.titleTxt->text, "Pick one");
  ASSERT_EQ(Content().ChildCount(), 3u);
  EXPECT_EQ(OnRows(), "010");
  const char* titles[] = {"A", "B", "C"};
  for (std::size_t i = 0; i < 3; ++i) {
    SelectionItemView& row = Row(i);
    // The first child of a row bears the item's id as its name, and it is also the object that the
    // tests click.
    EXPECT_EQ(row.GetObject().Child(0)->Name(), std::to_string(i));
    EXPECT_EQ(row.txtTitle->text, titles[i]);
    EXPECT_FALSE(row.imgIcon->GetObject().ActiveSelf()) << i;
  }
  // On: the chosen colour on both; off: a black title on gray.
  EXPECT_EQ(Row(1).txtTitle->color, Row(1).selectedColor);
  EXPECT_EQ(Row(1).toggleBG->color, Row(1).selectedColor);
  EXPECT_EQ(Row(0).txtTitle->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(Row(0).toggleBG->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SelectionPopupTest, EveryAnswerClosesTheList) {
  // OK reports the row that is on, even if it was never touched. With none on it reports nothing,
  // neither an answer nor a cancel, yet the list closes.
  struct Case {
    const char* label;
    int selected;
    const char* click; // under the pop-up; "row N" presses row N
    std::vector<std::string> answers;
    int cancels;
  } cases[] = {
      {"OK unchanged", 1, "Panel/OkButton", {"1"}, 0},  {"a row while another is on", 1, "row 2", {"2"}, 0},
      {"the row that is on", 1, "row 1", {"1"}, 0},     {"a row with none on", -1, "row 0", {"0"}, 0},
      {"OK with none on", -1, "Panel/OkButton", {}, 0}, {"Cancel", 1, "Panel/CancelButton", {}, 1},
  };
  for (const Case& c : cases) {
    answers.clear();
    cancels = 0;
    Show({"A", "B", "C"}, c.selected);
    std::string click = c.click;
    // rfind with position 0 tests for a prefix. For "row 2", substr(4) leaves "2", so the third
    // row is clicked; other texts are paths below the popup.
    bool acted = click.rfind("row ", 0) == 0
                     ? engine::Input::For(scene).ClickObject(*Content().Child(std::stoul(click.substr(4)))->Child(0))
                     : Click(popup.GetObject(), click);
    EXPECT_TRUE(acted) << c.label;
    EXPECT_EQ(answers, c.answers) << c.label;
    EXPECT_EQ(cancels, c.cancels) << c.label;
    // Checked before Settle(): the popup leaves the modal list with the click itself, while its
    // object is only expected to be inactive after settling.
    EXPECT_TRUE(Modals().empty()) << c.label;
    Settle();
    EXPECT_FALSE(Open()) << c.label;
  }
}

TEST_F(SelectionPopupTest, ItemsKeepTheirIdsAndShowOnlyGivenIcons) {
  // Each item gives an id, a title and an icon; with an empty icon the row hides its image.
  popup.Display(
      "Language", {{"en", "English", "flag_en"}, {"fr", "Français", ""}}, 0,
      [this](const std::string& id) { answers.push_back(id); }, nullptr);
  Settle();
  EXPECT_EQ(Row(0).GetObject().Child(0)->Name(), "en");
  EXPECT_TRUE(Row(0).imgIcon->GetObject().ActiveSelf());
  EXPECT_EQ(Row(0).imgIcon->sprite, "flag_en");
  EXPECT_FALSE(Row(1).imgIcon->GetObject().ActiveSelf());
  EXPECT_TRUE(Click(popup.GetObject(), "Panel/CancelButton")); // no cancel handler: closes all the same
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Modals().empty());
}

TEST_F(SelectionPopupTest, ASecondDisplayReplacesRowsAndHandlers) {
  std::vector<std::string> first;
  popup.Display(
      "First", std::vector<std::string>{"A", "B", "C"}, 0, [&](const std::string& id) { first.push_back(id); },
      [&] { first.push_back("cancel"); });
  Settle();
  ASSERT_TRUE(Click(popup.GetObject(), "Panel/CancelButton"));
  Settle();
  Show({"X", "Y"}, 0);
  EXPECT_EQ(first, std::vector<std::string>{"cancel"});
  ASSERT_EQ(Content().ChildCount(), 2u);
  EXPECT_EQ(Row(1).txtTitle->text, "Y");
  EXPECT_EQ(OnRows(), "10");
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(*Content().Child(1)->Child(0)));
  EXPECT_EQ(answers, std::vector<std::string>{"1"});
  // Still the one cancel from before: had the first handlers been kept, this click would have
  // added "1" here.
  EXPECT_EQ(first, std::vector<std::string>{"cancel"});
}

} // namespace
