#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Journal = std::vector<std::string>;

// Watches the back key in every Update.
class BackWatch : public Component {
public:
  int downs = 0;

protected:
  void Update() override { downs += Input::For(GetScene()).BackKeyDown(); }
};

// A 1000 x 2000 screen: a 600 x 100 field in the middle ("Field", its text area "Text Area" holding the label
// and the placeholder) over a bare background image.
class InputFieldEditingTest : public ::testing::Test {
protected:
  InputFieldEditingTest() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvas.AddComponent<Canvas>();
    Stretch(background);
    background.AddComponent<Image>();
    RectTransform::Of(fieldObject).sizeDelta = {600, 100};
    fieldObject.AddComponent<Image>();
    Stretch(area);
    Stretch(label.GetObject());
    Stretch(hint.GetObject());
    field.textComponent = &label;
    field.placeholder = &hint;
    label.fontSize = 40;
    label.raycastTarget = hint.raycastTarget = false;
    field.onEndEdit.Add([this](const std::string& v) { journal.push_back("end edit \"" + v + "\""); });
    field.onValueChanged.Add([this](const std::string& v) { journal.push_back("value \"" + v + "\""); });
    scene.RunFrames(2);
  }

  static void Stretch(Object& o) {
    RectTransform& rt = RectTransform::Of(o);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
  }
  void Frame() { scene.Tick(1.0 / 60); }
  // A tap on the bare background beside the field.
  void ClickBackground() {
    input.Click(10, 10);
    Frame();
  }
  std::vector<std::string> ChildNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < fieldObject.ChildCount(); ++i) names.push_back(fieldObject.Child(i)->Name());
    return names;
  }

  App app;
  Journal journal; // outlives the scene
  Scene scene;
  Input& input = Input::For(scene);
  Object& canvas = scene.CreateObject("Canvas");
  Object& background = scene.CreateObject("Background", &canvas);
  Object& fieldObject = scene.CreateObject("Field", &canvas);
  InputField& field = fieldObject.AddComponent<InputField>();
  Object& area = scene.CreateObject("Text Area", &fieldObject);
  Text& label = scene.CreateObject("Text", &area).AddComponent<Text>();
  Text& hint = scene.CreateObject("Placeholder", &area).AddComponent<Text>();
};

} // namespace

// A click starts the editing: the caret is made as the field's first child, typed text and Backspace go to the
// field, and Backspace is not the back key meanwhile. A click elsewhere ends it (onEndEdit with the value) and
// Backspace is the back key again. A second selection reuses the caret.
TEST_F(InputFieldEditingTest, AClickedFieldTakesTypingUntilAClickElsewhere) {
  auto& back = scene.CreateObject("Watch").AddComponent<BackWatch>();
  input.Type("lost"); // nothing being edited: dropped
  input.PressBackspace();
  Frame();
  EXPECT_EQ(back.downs, 1) << "Backspace without a field being edited is the back key";
  EXPECT_EQ(field.Caret(), nullptr) << "no caret before the first selection";
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Text Area"}));

  ASSERT_TRUE(input.ClickObject(fieldObject));
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(input.FocusedField(), &field);
  ASSERT_NE(field.Caret(), nullptr);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Caret", "Text Area"}));
  EXPECT_TRUE(field.Caret()->ActiveSelf());
  const float emptyCaretX = field.Caret()->GetComponent<RectTransform>()->WorldRect().x;

  input.Type("Añb");
  input.PressBackspace(); // one code point: the b
  input.PressBackspace(); // the two bytes of ñ
  input.Type("z");
  Frame();
  EXPECT_EQ(field.text(), "Az");
  EXPECT_EQ(label.text, "Az");
  EXPECT_FALSE(hint.GetObject().ActiveSelf());
  EXPECT_EQ(back.downs, 1) << "Backspace while editing is not the back key";
  EXPECT_EQ(journal, (Journal{"value \"Añb\"", "value \"Añ\"", "value \"A\"", "value \"Az\""}));
  EXPECT_GT(field.Caret()->GetComponent<RectTransform>()->WorldRect().x, emptyCaretX + 20) << "after the text";

  journal.clear();
  ClickBackground();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(input.Selected(), nullptr);
  EXPECT_FALSE(field.Caret()->ActiveSelf());
  EXPECT_EQ(journal, (Journal{"end edit \"Az\""}));
  input.PressBackspace();
  input.Type("x");
  Frame();
  EXPECT_EQ(back.downs, 2);
  EXPECT_EQ(field.text(), "Az");

  Object* caret = field.Caret();
  ASSERT_TRUE(input.ClickObject(fieldObject));
  EXPECT_EQ(field.Caret(), caret);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Caret", "Text Area"})) << "one caret";
  EXPECT_TRUE(caret->ActiveSelf());
}

// activateOnSelect off: a selected field is not edited until ActivateInputField; DeactivateInputField ends the
// editing with onEndEdit and keeps the selection; ending an editing that did not start raises nothing.
TEST_F(InputFieldEditingTest, WithoutActivateOnSelectEditingWaitsForActivateInputField) {
  field.activateOnSelect = false;
  ASSERT_TRUE(input.ClickObject(fieldObject));
  EXPECT_EQ(input.Selected(), &fieldObject);
  EXPECT_FALSE(field.isFocused());
  ASSERT_NE(field.Caret(), nullptr) << "made at the selection";
  EXPECT_FALSE(field.Caret()->ActiveSelf());
  input.Type("a");
  Frame();
  EXPECT_EQ(field.text(), "");

  field.ActivateInputField();
  EXPECT_TRUE(field.isFocused());
  EXPECT_TRUE(field.Caret()->ActiveSelf());
  input.Type("b");
  Frame();
  EXPECT_EQ(field.text(), "b");

  journal.clear();
  field.DeactivateInputField();
  field.DeactivateInputField();
  EXPECT_EQ(journal, (Journal{"end edit \"b\""}));
  EXPECT_EQ(input.Selected(), &fieldObject);
  input.Type("c");
  Frame();
  EXPECT_EQ(field.text(), "b");
  ClickBackground();
  EXPECT_EQ(journal, (Journal{"end edit \"b\""})) << "deselecting a field no longer edited ends nothing";

  // ActivateInputField on a field nobody selected selects it too.
  field.ActivateInputField();
  EXPECT_EQ(input.Selected(), &fieldObject);
  EXPECT_TRUE(field.isFocused());
}

// A field hidden while edited stops editing and is deselected, without onEndEdit; a disabled field ignores
// ActivateInputField.
TEST_F(InputFieldEditingTest, AFieldHiddenWhileEditedIsDeselectedWithoutEndEdit) {
  ASSERT_TRUE(input.ClickObject(fieldObject));
  journal.clear();
  fieldObject.SetActive(false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(input.Selected(), nullptr);
  EXPECT_TRUE(journal.empty());
  field.ActivateInputField();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(input.Selected(), nullptr);
  fieldObject.SetActive(true);
  EXPECT_FALSE(field.Caret()->ActiveSelf()) << "the caret shows only while editing";
}
