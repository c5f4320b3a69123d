/*
 * Checks the Utils helpers, from object-tree and placement work to time, digest, tag, colour and
 * store-link text. Tests that need objects or the wall clock use a fixture that owns a temporary
 * folder, an app and a scene, while the pure text and number helpers run as plain tests without
 * one. Scene tests build a small tree, call one helper and read the tree back through child names,
 * parents and rectangles. Table-driven tests pass the input as the failure message, so a failing
 * row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

// Points the app's data folder at the fixture's temporary directory, so a test leaves nothing in a
// real one.
engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

class UtilsTest : public ::testing::Test {
protected:
  // Reads dir while building app, which works because dir is declared before app and so is built
  // first.
  UtilsTest() : app(Settings(dir)) {}

  // A list-row template: a named object with a rectangle placed and scaled away from the defaults.
  Utils::ObjectTemplate Row(std::string name) {
    // The name is captured by copy, because the template is called after Row has returned and its
    // parameter is gone. Position and scale are set to values a reset has to change; with defaults
    // here, a missing reset would pass unnoticed.
    return [name](engine::Scene& scene, engine::Object* parent) -> engine::Object& {
      engine::Object& row = scene.CreateObject(name, parent);
      auto& rect = row.AddComponent<engine::ui::RectTransform>();
      rect.anchoredPosition = {30, -40};
      rect.localScale = {2, 2, 2};
      return row;
    };
  }
  // Names come back in sibling order, so comparing the whole vector checks the index of a new
  // child as well as its presence.
  std::vector<std::string> ChildNames(const engine::Object& parent) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.Child(i)->Name());
    return names;
  }

  // Keep this order: members are built from top to bottom and destroyed in reverse, so the scene
  // goes first and the folder outlasts the app that was given its path.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
};

// Compares by channel with a small tolerance, since values such as 128 / 255 are not exact in
// floating point.
void ExpectColor(engine::Color actual, engine::Color expected, const std::string& text) {
  EXPECT_NEAR(actual.r, expected.r, 1e-6) << text;
  EXPECT_NEAR(actual.g, expected.g, 1e-6) << text;
  EXPECT_NEAR(actual.b, expected.b, 1e-6) << text;
  EXPECT_NEAR(actual.a, expected.a, 1e-6) << text;
}

} // namespace

TEST_F(UtilsTest, InstantiatePlacesTheNewRowUnderItsParentAtItsIndexAndResetsItsPlacement) {
  engine::Object& list = scene.CreateObject("List");
  scene.CreateObject("Header", &list);
  scene.CreateObject("Footer", &list);

  // Index -1 appends and index 0 goes to the front: Header, Footer becomes Header, Footer, Last
  // and then First, Header, Footer, Last.
  engine::Object& last = Utils::Instantiate(Row("Last"), &list, -1);
  engine::Object& first = Utils::Instantiate(Row("First"), &list, 0);
  // A null parent is allowed and gives a top-level object, whose placement is reset in the same
  // way.
  engine::Object& top = Utils::Instantiate(Row("Top"), nullptr, -1);

  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"First", "Header", "Footer", "Last"}));
  EXPECT_EQ(top.Parent(), nullptr);
  for (engine::Object* row : {&last, &first, &top}) {
    auto* rect = row->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rect->LocalPosition(), (engine::Vec3{0, 0, 0})) << row->Name();
    EXPECT_EQ(rect->localScale, (engine::Vec3{1, 1, 1})) << row->Name();
  }
}

TEST_F(UtilsTest, CreateAdMovesATopLevelRowUnderTheParent) {
  engine::Object& list = scene.CreateObject("List");
  scene.CreateObject("A", &list);
  scene.CreateObject("B", &list);
  // Counted after the list exists, so an ad left behind at the top level would raise the count by
  // one.
  const std::size_t roots = scene.RootCount();
  engine::Object& ad = Utils::CreateAd(Row("Ad"), &list, 1);
  EXPECT_EQ(scene.RootCount(), roots);
  EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"A", "Ad", "B"}));
  EXPECT_EQ(ad.GetComponent<engine::ui::RectTransform>()->LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(ad.GetComponent<engine::ui::RectTransform>()->localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(UtilsTest, RemoveAllChildrenDestroysEveryChildAndKeepsTheParent) {
  engine::Object& list = scene.CreateObject("List");
  // Tokens are kept instead of object pointers, because they can still be read once the children
  // are destroyed.
  std::vector<engine::LifeToken> children;
  for (const char* name : {"a", "b", "c"}) children.push_back(scene.CreateObject(name, &list).GetLifeToken());
  // Gives the middle child, b, a child of its own, so that removal also meets a subtree.
  scene.CreateObject("grandchild", list.Child(1));
  Utils::RemoveAllChildren(list);
  // The list is already empty here, before the scene has ticked; callers need not wait a frame.
  EXPECT_EQ(list.ChildCount(), 0u);
  for (const auto& token : children) EXPECT_FALSE(*token);
  EXPECT_TRUE(list.IsAlive());
  scene.Tick(1.0 / 60);
  Utils::RemoveAllChildren(list); // nothing left: nothing happens
  EXPECT_EQ(list.ChildCount(), 0u);
}

TEST_F(UtilsTest, GetObjectPathNamesTheObjectFromTheRoot) {
  engine::Object& canvas = scene.CreateObject("Canvas");
  // The inner call runs first and creates Panel, which then serves as the parent of Label.
  engine::Object& label = scene.CreateObject("Label", &scene.CreateObject("Panel", &canvas));
  EXPECT_EQ(Utils::GetObjectPath(label), "/Canvas/Panel/Label");
  EXPECT_EQ(Utils::GetObjectPath(canvas), "/Canvas");
}

TEST(UtilsTimeTest, ConvertSecondsToTimeString) {
  // Worked rows: 3725 is 1 h, 2 min and 5 s. 90000 less one day of 86400 leaves 3600, one hour.
  // 59.9996 s rounds to 60000 ms and so reaches the next minute, while 59.9994 s rounds to 59999
  // ms and its seconds are cut to 59. Negative and non-finite input gives zero.
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {3725, "01:02:05"},     {0, "00:00:00"},        {86400, "00:00:00"},    // whole days are dropped
      {90000, "01:00:00"},    {86399, "23:59:59"},    {59.9996f, "00:01:00"}, // to the nearest millisecond
      {59.9994f, "00:00:59"}, {-5, "00:00:00"},                               // past the end of a count-down
      {NAN, "00:00:00"},      {INFINITY, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::ConvertSecondsToTimeString(c.seconds), c.text) << c.seconds;
  // Far beyond any count-down: still a time of day, no overflow.
  const std::string huge = Utils::ConvertSecondsToTimeString(3.0e38f);
  // Only the length of HH:MM:SS is checked, since a float this large has no meaningful seconds
  // left.
  EXPECT_EQ(huge.size(), 8u) << huge;
}

TEST_F(UtilsTest, GetRemainingTimeReadsTheClockTwiceAndTruncates) {
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
  // A clock that moves on a millisecond with every reading, as a real one does.
  app.SetWallClock([&now] { return now += std::chrono::milliseconds(1); });
  // The second reading is 1 ms after the first, so 60 s has become 59.999 s, and cutting the
  // fraction shows 59. Rounding would show a full minute.
  EXPECT_EQ(Utils::GetRemainingTime(60), "00:00:59");
  EXPECT_EQ(Utils::GetRemainingTime(3725.5f), "01:02:05");
  // 90000.999 s are left; without the whole day that is 3600.999 s, shown as one hour.
  EXPECT_EQ(Utils::GetRemainingTime(90001), "01:00:00");
  EXPECT_EQ(Utils::GetRemainingTime(0), "00:00:00");
  EXPECT_EQ(Utils::GetRemainingTime(-30), "00:00:00");
  EXPECT_EQ(Utils::GetRemainingTime(0.0005f), "00:00:00"); // less than the clock moved
  EXPECT_EQ(Utils::GetRemainingTime(3.0e38f).size(), 8u);
  // A clock that stands still: a whole number of seconds shows in full.
  app.SetWallClock([&now] { return now; });
  EXPECT_EQ(Utils::GetRemainingTime(60), "00:01:00");
}

TEST(UtilsTextTest, CreateMD5OfTheAsciiBytes) {
  EXPECT_EQ(Utils::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Utils::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // Every character outside ASCII counts as one "?", however many bytes it has.
  EXPECT_EQ(Utils::CreateMD5("a\xC3\xA9"
                             "b"),
            "0166D849F21A9D699D896EA2A79A375F");
  // The literal is split because a hex escape takes in the hex digits after it, and b is one. This
  // character has four bytes and the one above has two, yet the digests are equal.
  EXPECT_EQ(Utils::CreateMD5("a\xF0\x9F\x98\x80"
                             "b"),
            "0166D849F21A9D699D896EA2A79A375F");
  // The byte 0xFF cannot occur in UTF-8, but it still gives a digest instead of an error.
  EXPECT_EQ(Utils::CreateMD5("\xFF"), "D1457B72C3FB323A2671125AEF3EAB5D");
}

TEST(UtilsTextTest, RemoveHTMLTagsFromText) {
  // Matching is by case, so the upper-case closing tag stays, and tags other than span and div are
  // left alone. Closing tags go even when nothing opened them.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"<span style=\"color:red\">Hi</span> <div class='x'>there</div>", "Hi there"},
      {"<b>bold</b> stays", "<b>bold</b> stays"},
      {"<spanish>word</span>", "word"}, // any opening tag that begins with "<span"
      {"<div>a</div><div", "a<div"},    // an opening tag without ">" stays
      {"<span>a</span><span b", "a<span b"},
      {"</span></div>x</SPAN>", "x</SPAN>"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::RemoveHTMLTagsFromText(c.text), c.expected) << c.text;
}

TEST(UtilsTextTest, EmailAndPasswordOnlyNeedText) {
  // The preset text shows that neither check writes to its error argument, whether it returns true
  // or false.
  std::string error = "unchanged";
  EXPECT_FALSE(Utils::IsEmailValid("", error));
  EXPECT_TRUE(Utils::IsEmailValid("not an address", error));
  EXPECT_FALSE(Utils::IsPasswordValid("", error));
  EXPECT_TRUE(Utils::IsPasswordValid("x", error));
  EXPECT_EQ(error, "unchanged");
}

// One leading # is optional, and 3, 4, 6 or 8 hex digits are read. Short forms double each digit,
// so #abc means aa, bb, cc. Without alpha digits the colour is opaque; 80 gives 128 / 255. Other
// lengths, blanks or a second # fall back to gray.
TEST(UtilsColorTest, GetColorReadsHtmlHexAndElseGray) {
  const engine::Color gray{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    const char* text;
    engine::Color color;
  } cases[] = {
      {"ff0000", {1, 0, 0, 1}},
      {"#00FF0080", {0, 1, 0, 128 / 255.0f}},
      {"#abc", engine::Color::FromBytes(0xaa, 0xbb, 0xcc)},
      {"abcd", engine::Color::FromBytes(0xaa, 0xbb, 0xcc, 0xdd)},
      {"#102030", engine::Color::FromBytes(0x10, 0x20, 0x30)},
      {"#12", gray},
      {"  ", gray},
      {"", gray},
      {"red", gray}, // colour names are not read
      {"##ff0000", gray},
      {" ff0000", gray},
      {"#ggg", gray},
      {"#ff00001", gray},
  };
  for (const auto& c : cases) ExpectColor(Utils::GetColor(c.text), c.color, c.text);
}

TEST_F(UtilsTest, EnableDisableGrayscalePairsEachGraphicWithItsColour) {
  engine::Object& row = scene.CreateObject("Row");
  auto& a = scene.CreateObject("a", &row).AddComponent<engine::ui::Image>();
  auto& b = scene.CreateObject("b", &row).AddComponent<engine::ui::Image>();
  auto& c = scene.CreateObject("c", &row).AddComponent<engine::ui::Image>();
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, untouched{0.1f, 0.2f, 0.3f, 1};
  c.color = untouched;
  const engine::Color grayedOut{0.4f, 0.4f, 0.4f, 1};

  // Pairing is by index, and a null graphic still uses up its place: a gets colour 0, the null
  // skips colour 1 and b gets colour 2. Index 3 has no colour, so c keeps both its colour and its
  // material.
  std::vector<engine::ui::Image*> images{&a, nullptr, &b, &c};
  std::vector<engine::Color> colors{red, red, green}; // one short: c keeps its colour
  Utils::EnableDisableGrayscale(true, images, colors);
  ExpectColor(a.color, grayedOut, "a");
  ExpectColor(b.color, grayedOut, "b");
  ExpectColor(c.color, untouched, "c");
  EXPECT_EQ(a.material, engine::ui::Material::GrayScale);
  EXPECT_EQ(c.material, engine::ui::Material::None);
  // The colours to restore come from the caller's list, so the same pairing must be passed when
  // switching back.
  Utils::EnableDisableGrayscale(false, images, colors);
  ExpectColor(a.color, red, "a");
  ExpectColor(b.color, green, "b");
  EXPECT_EQ(a.material, engine::ui::Material::None);

  auto& label = scene.CreateObject("label", &row).AddComponent<engine::ui::Text>();
  std::vector<engine::ui::Text*> labels{&label};
  Utils::EnableDisableGrayscale(true, labels, std::vector<engine::Color>{green});
  ExpectColor(label.color, grayedOut, "label");
  EXPECT_EQ(label.material, engine::ui::Material::GrayScale);
  // This overload takes a single graphic and its colour instead of two lists.
  Utils::EnableDisableGrayscale(false, label, green);
  ExpectColor(label.color, green, "label");
  EXPECT_EQ(label.material, engine::ui::Material::None);
}

TEST_F(UtilsTest, StoreLinks) {
  // The first link is built from this package id; the second is a fixed address that does not
  // contain it.
  app.Headless()->packageId = "com.example.stories";
  EXPECT_EQ(Utils::GetStoreLink(), "market://details?id=com.example.stories");
  EXPECT_EQ(Utils::GetStoreLinkForFB(), "https://play.example.com/store/apps/dev?id=0000000000000000000");
}
