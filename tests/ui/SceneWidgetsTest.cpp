// The small layout components: a toggle's look, texts set from the app and the configuration, an upper-cased text.
#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/SceneWidgets.h"

using namespace fk;
using engine::Color;
using engine::Object;

namespace {

// Gives each test its own app and a scene with one canvas, under which Make puts its objects.
// Objects are held by reference, so several may share a name.
class SceneWidgetsTest : public ::testing::Test {
protected:
  SceneWidgetsTest() { canvas.AddComponent<engine::ui::Canvas>(); }
  Object& Make(const char* name) { return scene.CreateObject(name, &canvas); }
  // The widgets do their first work in a frame, so a test wires their fields before it calls this.
  void Frame() { scene.Tick(1.0 / 60); }

  engine::App app;
  engine::Scene scene;
  // Initialised from scene, so it must stay declared below it.
  Object& canvas = scene.CreateObject("Canvas");
};

TEST_F(SceneWidgetsTest, AToggleShowsItsStateAtTheFirstFrameAndFollowsItsChanges) {
  for (const bool startOn : {true, false}) {
    SCOPED_TRACE(startOn);
    Object& object = Make("Toggle");
    auto& background = object.AddComponent<engine::ui::Image>();
    auto& toggle = object.AddComponent<engine::ui::Toggle>();
    // Set before the look is added and without a notification, so the look at the first frame can
    // only come from reading the toggle's state.
    toggle.SetIsOnWithoutNotify(startOn);
    auto& look = object.AddComponent<ToggleUI>();
    look.toggleBG = &background;
    look.selectedColor = {1, 0, 0, 1};
    Object& on = Make("On");
    Object& off = Make("Off");
    look.onObject = &on;
    look.offObject = &off;
    Frame();
    // Off expects opaque white, a colour the test itself never sets, so switching off has to bring
    // it back after the red.
    const auto expect = [&](bool isOn) {
      EXPECT_EQ(on.ActiveSelf(), isOn);
      EXPECT_EQ(off.ActiveSelf(), !isOn);
      EXPECT_EQ(background.color, (isOn ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1}));
    };
    expect(startOn);
    // No frame runs between the change and the check: the look has to follow from the change
    // itself.
    toggle.SetIsOn(!startOn);
    expect(!startOn);
    toggle.SetIsOn(startOn);
    expect(startOn);
  }
}

TEST_F(SceneWidgetsTest, AnUpperCasedTextFollowsEveryChange) {
  Object& object = Make("Label");
  auto& text = object.AddComponent<engine::ui::Text>();
  // The sharp s becomes two letters, so six letters turn into seven; a conversion that maps one
  // letter to one letter would fail here.
  text.text = "straße";
  object.AddComponent<ToUpper>();
  Frame();
  EXPECT_EQ(text.text, "STRASSE");
  // Written straight into the field, with no call that could tell the component; it has to notice
  // the new text in the next frame.
  text.text = "night ferry";
  Frame();
  EXPECT_EQ(text.text, "NIGHT FERRY");
}

TEST_F(SceneWidgetsTest, TextsTakeTheAppVersionAndTheConfigurationsSizeAndColour) {
  app.Headless()->appVersion = "3.2.1";
  Object& version = Make("Version");
  auto& versionText = version.AddComponent<engine::ui::Text>();
  version.AddComponent<AppVersion>();

  // A named variable, so that the override is still in place when the frame below reads the key.
  Config::ScopedOverride size("test-fontSize", "52");
  Object& sized = Make("Sized");
  auto& sizedText = sized.AddComponent<engine::ui::Text>();
  sized.AddComponent<FontSizeFromConfig>().key = "test-fontSize";
  Object& unsized = Make("Unsized");
  auto& unsizedText = unsized.AddComponent<engine::ui::Text>();
  // No override is made for this key. The size expected for it is 0, not some fallback size.
  unsized.AddComponent<FontSizeFromConfig>().key = "test-missing";
  Frame();
  EXPECT_EQ(versionText.text, "App Version : 3.2.1");
  EXPECT_EQ(sizedText.fontSize, 52);
  EXPECT_EQ(unsizedText.fontSize, 0);

  Config::ScopedOverride red("test-red", "FF0000");
  Config::ScopedOverride garbage("test-garbage", "not a colour");
  // kUntouched is a colour that no key yields. Both components start with it, which tells one that
  // was left alone from one that was written.
  const Color kRed{1, 0, 0, 1}, kGray{0.5f, 0.5f, 0.5f, 1}, kUntouched{0.1f, 0.2f, 0.3f, 1};
  // The last two columns are the colours expected after the frame. A value that is no colour gives
  // gray, and the type 7, which is neither text nor image, changes nothing.
  const struct {
    ColorAddFromConfig::AssetType type;
    const char* key;
    Color text, image;
  } cases[] = {
      {ColorAddFromConfig::AssetType::text, "test-red", kRed, kUntouched},
      {ColorAddFromConfig::AssetType::image, "test-red", kUntouched, kRed},
      {ColorAddFromConfig::AssetType::text, "test-garbage", kGray, kUntouched},
      {static_cast<ColorAddFromConfig::AssetType>(7), "test-red", kUntouched, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Object& object = Make("Coloured");
    auto& image = object.AddComponent<engine::ui::Image>();
    Object& labelled = Make("Label");
    auto& text = labelled.AddComponent<engine::ui::Text>();
    image.color = text.color = kUntouched;
    // The same type and key go on an object that has only an image and on one that has only a
    // text. Each case thus also covers a component whose type asks for something its object lacks,
    // and which must leave the colour there as it is.
    auto& onImage = object.AddComponent<ColorAddFromConfig>();
    onImage.currentType = c.type;
    onImage.key = c.key;
    auto& onText = labelled.AddComponent<ColorAddFromConfig>();
    onText.currentType = c.type;
    onText.key = c.key;
    Frame();
    EXPECT_EQ(text.color, c.text);
    EXPECT_EQ(image.color, c.image);
  }
}

// A field with its placeholder and text, as the screens build them.
struct Field {
  // The scene owns the objects made here and a Field merely points at them. It may go out of scope
  // while they live on, but must not be used once its object is destroyed.
  Field(engine::Scene& scene, Object& parent) : object(scene.CreateObject("Field", &parent)) {
    engine::ui::RectTransform::Of(object).sizeDelta = {600, 120};
    object.AddComponent<engine::ui::Image>();
    input = &object.AddComponent<engine::ui::InputField>();
    Object& area = scene.CreateObject("TextArea", &object);
    placeholder = &scene.CreateObject("Placeholder", &area).AddComponent<engine::ui::Text>();
    placeholder->text = "Say something";
    text = &scene.CreateObject("Text", &area).AddComponent<engine::ui::Text>();
    // Dark on purpose: the white expected while the field is selected then shows as a change.
    text->color = {0.2f, 0.2f, 0.2f, 1};
    input->placeholder = placeholder;
    input->textComponent = text;
  }
  Object& object;
  engine::ui::InputField* input;
  engine::ui::Text* placeholder;
  engine::ui::Text* text;
};

// The send button shows whether there is anything to send at the first frame; a selected field shows its text
// white; left empty it shows its placeholder again and a half-transparent border, while a typed text keeps the look.
TEST_F(SceneWidgetsTest, AMessageFieldLooksSelectedWhileInUseOrFilled) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    Field field(scene, canvas);
    // The text goes in before the look is added, so the button's first state has to be read from
    // the field, not from a change of it.
    if (typed) field.input->SetText("hello");
    auto& look = field.object.AddComponent<CustomInputField>();
    Object& send = Make("Send");
    auto& sendGroup = send.AddComponent<engine::ui::CanvasGroup>();
    look.button = &sendGroup;
    Object& frame = Make("Border");
    auto& border = frame.AddComponent<engine::ui::Image>();
    look.border = &border;
    Frame();
    EXPECT_FLOAT_EQ(sendGroup.alpha, typed ? 1.0f : 0.5f);
    look.SetPlaceHolderText();
    EXPECT_EQ(look.placeHolderText, "Say something");

    engine::Input& input = engine::Input::For(scene);
    input.SetSelected(&field.object);
    // Selecting and deselecting act at once: no frame runs between SetSelected and the checks
    // after it.
    EXPECT_FALSE(field.placeholder->GetObject().ActiveSelf());
    EXPECT_EQ(field.text->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(border.color, (Color{1, 1, 1, 1}));
    input.SetSelected(nullptr);
    EXPECT_EQ(field.placeholder->GetObject().ActiveSelf(), !typed);
    EXPECT_EQ(border.color, (typed ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.5f}));
    // The field goes away before the next pass makes its own, so the two never take part in the
    // selection together.
    scene.Destroy(field.object);
    Frame();
  }
}

// The caret the field makes at its first selection goes into the text area, stretched over it.
TEST_F(SceneWidgetsTest, TheCaretMovesIntoTheTextArea) {
  Field field(scene, canvas);
  field.object.AddComponent<CustomInputCaret>();
  // Lets the caret component start before the selection it has to react to.
  Frame();
  engine::Input::For(scene).SetSelected(&field.object);
  engine::Object* caret = field.input->Caret();
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->Parent(), field.object.Find("TextArea"));
  // The field still places it at the end of the text, now inside the text's area.
  const engine::Rect shown = engine::ui::RectTransform::Of(*caret).WorldRect();
  const engine::Rect label = engine::ui::RectTransform::Of(field.text->GetObject()).WorldRect();
  EXPECT_NEAR(shown.y, label.y, 1e-3f);
  EXPECT_NEAR(shown.height, label.height, 1e-3f);
  // The caret's centre is held to the label, not its edges, since at the very end of a text half
  // of its width may stick out.
  EXPECT_GE(shown.x + shown.width / 2, label.x - 1e-3f);
  EXPECT_LE(shown.x + shown.width / 2, label.x + label.width + 1e-3f);
  // Selected again, the text area's first child is a text: nothing moves.
  engine::Input::For(scene).SetSelected(nullptr);
  engine::Input::For(scene).SetSelected(&field.object);
  EXPECT_EQ(caret->Parent(), field.object.Find("TextArea"));
}

// A drag that starts on a field in a scroll view scrolls the view and never starts editing; a click edits.
TEST_F(SceneWidgetsTest, ADragOnAFieldInAScrollViewScrollsWithoutEditing) {
  Object& view = Make("View");
  engine::ui::RectTransform::Of(view).sizeDelta = {600, 400};
  view.AddComponent<engine::ui::Image>();
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  scroll.horizontal = false;
  Object& contentObject = scene.CreateObject("Content", &view);
  auto& content = engine::ui::RectTransform::Of(contentObject);
  // Anchored and pivoted at the top left, the content starts at 0 and its y grows by as much as
  // the view has scrolled down.
  content.anchorMin = content.anchorMax = content.pivot = {0, 1};
  // 1200 in a view of 400 leaves 800 to scroll, so the drag of 150 meets neither end.
  content.sizeDelta = {600, 1200};
  contentObject.AddComponent<engine::ui::Image>();
  scroll.content = &content;
  Field field(scene, contentObject);
  auto& rect = engine::ui::RectTransform::Of(field.object);
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  // The field hangs 200 below the content's top, inside the 400 that the view shows. After the
  // drag it hangs 50 below the view's top, still within reach of the click.
  rect.anchoredPosition = {0, -200};
  auto& fixer = field.object.AddComponent<ScrollInputFieldFixer>();
  fixer._scrollRect = &scroll;
  Frame();
  EXPECT_FALSE(field.input->isFocused());

  ASSERT_TRUE(engine::Input::For(scene).DragObject(field.object, {0, 150}, 3));
  // The content has to stay where the drag left it; five more frames would reveal it coasting on
  // or springing back.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_NEAR(content.anchoredPosition.y, 150, 1e-3f);
  EXPECT_FALSE(field.input->isFocused());
  EXPECT_FALSE(fixer._isDragging);

  // The same field still takes a click after the drag, so the fixer must not block editing for
  // good.
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(field.object));
  EXPECT_TRUE(field.input->isFocused());
}

// The picker's current page shows its label in bold, a tenth of a second after the first frame.
TEST_F(SceneWidgetsTest, ThePickersCurrentLabelTurnsBoldAfterATenth) {
  Object& view = Make("Picker");
  engine::ui::RectTransform::Of(view).sizeDelta = {400, 200};
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  Object& contentObject = scene.CreateObject("Content", &view);
  auto& content = engine::ui::RectTransform::Of(contentObject);
  content.anchorMin = content.anchorMax = content.pivot = {0, 1};
  // Three pages of 400 side by side make 1200, and the view is one page wide. Page i starts at 400
  // * i, so page 1 covers 400 to 800.
  content.sizeDelta = {1200, 200};
  scroll.content = &content;
  auto& picker = view.AddComponent<engine::ui::HorizontalPicker>();
  std::vector<engine::ui::Text*> labels;
  for (int i = 0; i < 3; ++i) {
    Object& page = scene.CreateObject("Page" + std::to_string(i), &contentObject);
    auto& pageRect = engine::ui::RectTransform::Of(page);
    pageRect.anchorMin = pageRect.anchorMax = pageRect.pivot = {0, 1};
    pageRect.anchoredPosition = {400.0f * i, 0};
    pageRect.sizeDelta = {400, 200};
    labels.push_back(&scene.CreateObject("Label", &page).AddComponent<engine::ui::Text>());
  }
  // Chosen before UpdateText is added, so the bold label must come from the picker's current page
  // and not from a page change.
  picker.SetPage(1);
  view.AddComponent<UpdateText>();
  // A step of zero starts the component without using up any of its delay. The next step reaches
  // 0.09, just short of a tenth, and the one after it 0.11, just past it.
  scene.Tick(0); // the first frame
  scene.Tick(0.09);
  EXPECT_FALSE(labels[1]->bold);
  scene.Tick(0.02);
  EXPECT_TRUE(labels[1]->bold);
  EXPECT_FALSE(labels[0]->bold);
  EXPECT_FALSE(labels[2]->bold);
}

// In landscape the scaler matches 0.6, the scaled rectangle is at 0.8 and the other inset 200 on each side; turned
// back to portrait, all of it is undone in the next frame.
TEST_F(SceneWidgetsTest, TheLayoutFollowsTheScreensOrientation) {
  app.Headless()->screenWidth = 1920;
  app.Headless()->screenHeight = 1080;
  auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
  auto& resize = canvas.AddComponent<ScreenSizeResize>();
  resize.canvasScaler = &scaler;
  auto& scaled = engine::ui::RectTransform::Of(Make("Scaled"));
  auto& inset = engine::ui::RectTransform::Of(Make("Inset"));
  // Stretched over the whole parent with no size difference, both offsets start at 0, so an inset
  // can be read from them directly. OffsetMax counts from the top right corner, which makes an
  // inset of 200 on the right -200.
  inset.anchorMin = {0, 0};
  inset.anchorMax = {1, 1};
  inset.sizeDelta = {0, 0};
  resize.rectTransform = &scaled;
  resize.rectTransformWidthOnly = &inset;
  Frame();
  EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.6f);
  EXPECT_EQ(scaled.localScale, (engine::Vec3{0.8f, 0.8f, 1}));
  EXPECT_EQ(inset.OffsetMin(), (engine::Vec2{200, 0}));
  EXPECT_EQ(inset.OffsetMax(), (engine::Vec2{-200, 0}));

  // Only the screen's size changes here and nothing is called on the component, so it has to
  // compare the size itself in a later frame and write the portrait values back.
  app.Headless()->screenWidth = 1080;
  app.Headless()->screenHeight = 1920;
  Frame();
  EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.0f);
  EXPECT_EQ(scaled.localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(inset.OffsetMin(), (engine::Vec2{0, 0}));
  EXPECT_EQ(inset.OffsetMax(), (engine::Vec2{0, 0}));
}

} // namespace
