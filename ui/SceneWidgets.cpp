/*
 * Adjusts texts, toggles, input fields and layout on the objects these components sit on or link
 * to. Some act once in Start, some through handlers they add to a toggle or field, and the
 * upper-casing and the orientation layout check each frame against a remembered value and act only
 * on a change. Linked objects and components are tested before use, so a layout may leave them
 * out.
 */
#include "ui/SceneWidgets.h"

#include "core/Config.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/RefRemap.h"
#include "engine/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace fk {

namespace {

const engine::Color kWhite{1, 1, 1, 1};

} // namespace

// Passes every link of the component through the remap; a Ref member added later needs its own
// line here.
void ToggleUI::RemapRefs(const engine::RefRemap& remap) {
  toggleBG = remap(toggleBG);
  onObject = remap(onObject);
  offObject = remap(offObject);
}

// Both Awake and Start call this, and the flag keeps the handler from being added twice. Without a
// toggle the flag stays false, so Start can still succeed where Awake found none.
void ToggleUI::Listen() {
  if (listening_) return;
  auto* toggle = GetObject().GetComponent<engine::ui::Toggle>();
  if (!toggle) return;
  listening_ = true;
  toggle->onValueChanged.Add(*this, [this](bool isOn) { UpdateToggleUI(isOn); });
}

void ToggleUI::Start() {
  Listen();
  // The handler reports only later changes, so the state at the start is shown here.
  if (auto* toggle = GetObject().GetComponent<engine::ui::Toggle>()) UpdateToggleUI(toggle->IsOn());
}

void ToggleUI::UpdateToggleUI(bool isOn) {
  if (engine::Object* on = onObject.Get()) on->SetActive(isOn);
  if (engine::Object* off = offObject.Get()) off->SetActive(!isOn);
  if (engine::ui::Image* background = toggleBG.Get()) background->color = isOn ? selectedColor : kWhite;
}

void ToUpper::Update() {
  auto* text = GetObject().GetComponent<engine::ui::Text>();
  // "Play" becomes "PLAY" and is remembered, so the next frame returns here until someone writes a
  // different text.
  if (!text || text->text == written_) return;
  text->text = engine::ToUpper(text->text);
  written_ = text->text;
}

void AppVersion::Start() {
  if (auto* text = GetObject().GetComponent<engine::ui::Text>())
    text->text = "App Version : " + engine::App::Get().GetDevice().AppVersion();
}

void FontSizeFromConfig::Start() {
  if (auto* text = GetObject().GetComponent<engine::ui::Text>()) text->fontSize = Config::GetInt(key);
}

void ColorAddFromConfig::Start() {
  // A stored value of "FF0000" is parsed as "#FF0000", so the configuration holds it without the
  // sign.
  const engine::Color color = Utils::GetColor("#" + Config::GetString(key));
  if (currentType == AssetType::text) {
    if (auto* text = GetObject().GetComponent<engine::ui::Text>()) text->color = color;
  } else if (currentType == AssetType::image) {
    if (auto* image = GetObject().GetComponent<engine::ui::Image>()) image->color = color;
  }
}

// ---- input fields ----

void CustomInputField::RemapRefs(const engine::RefRemap& remap) {
  inputField = remap(inputField);
  button = remap(button);
  border = remap(border);
}

void CustomInputField::Start() {
  // Replaces any link set in the layout, and must come before SetButton, which reads the field
  // through it.
  inputField = GetObject().GetComponent<engine::ui::InputField>();
  SetButton();
  if (engine::ui::InputField* field = inputField.Get()) {
    field->onSelect.Add(*this, [this](const std::string&) { OnSelected(); });
    field->onDeselect.Add(*this, [this](const std::string& text) { OnDeselected(text); });
  }
}

// Reads the text at the moment of the call; the alpha then stays until the next call.
void CustomInputField::SetButton() {
  engine::ui::CanvasGroup* group = button.Get();
  engine::ui::InputField* field = inputField.Get();
  if (group && field) group->alpha = field->text().empty() ? 0.5f : 1.0f;
}

// Without a field or a placeholder the text kept before is left as it was.
void CustomInputField::SetPlaceHolderText() {
  engine::ui::InputField* field = inputField.Get();
  if (engine::ui::Text* placeholder = field ? field->placeholder.Get() : nullptr) placeHolderText = placeholder->text;
}

void CustomInputField::OnSelected() {
  engine::ui::InputField* field = inputField.Get();
  if (!field) return;
  if (engine::ui::Text* placeholder = field->placeholder.Get()) placeholder->GetObject().SetActive(false);
  if (engine::ui::Text* text = field->textComponent.Get()) text->color = kWhite;
  if (engine::ui::Image* frame = border.Get()) frame->color = kWhite;
}

void CustomInputField::OnDeselected(const std::string& text) {
  if (!text.empty()) return; // a typed text keeps the selected look
  engine::ui::InputField* field = inputField.Get();
  if (engine::ui::Text* placeholder = field ? field->placeholder.Get() : nullptr)
    placeholder->GetObject().SetActive(true);
  // Only the border is dimmed again; the field's text keeps the white it got on selection.
  if (engine::ui::Image* frame = border.Get()) frame->color = {1, 1, 1, 0.5f};
}

void CustomInputCaret::Start() {
  if (listening_) return;
  auto* field = GetObject().GetComponent<engine::ui::InputField>();
  if (!field) return;
  listening_ = true;
  field->onSelect.Add(*this, [this](const std::string&) { MoveCaret(); });
}

// Does nothing unless both children exist and the first has no Text, which tells the caret from an
// ordinary label. Both are looked up before the move because taking the caret away makes the text
// area the first child.
void CustomInputCaret::MoveCaret() {
  engine::Object& object = GetObject();
  engine::Object* caret = object.Child(0);
  engine::Object* textArea = object.Child(1);
  if (!caret || !textArea || caret->GetComponent<engine::ui::Text>()) return;
  caret->SetParent(textArea);
  auto& rect = engine::ui::RectTransform::Of(*caret);
  // Anchors on the parent's corners with zero offsets make the caret fill the text area. The
  // anchors go first, as offsets are measured from them.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
}

void ScrollInputFieldFixer::RemapRefs(const engine::RefRemap& remap) {
  _scrollRect = remap(_scrollRect);
  _input = remap(_input);
}

void ScrollInputFieldFixer::Start() {
  _input = GetObject().GetComponent<engine::ui::InputField>();
  if (engine::ui::InputField* field = _input.Get()) field->DeactivateInputField();
}

// Marks the drag, ends any editing and hands the event to the scroll view, which gets the later
// drag events the same way. Without both links the drag is ignored and the flag stays false.
void ScrollInputFieldFixer::OnBeginDrag(const engine::ui::PointerEventData& data) {
  engine::ui::ScrollRect* scroll = _scrollRect.Get();
  engine::ui::InputField* field = _input.Get();
  if (!scroll || !field) return;
  _isDragging = true;
  field->DeactivateInputField();
  scroll->OnBeginDrag(data);
}

void ScrollInputFieldFixer::OnDrag(const engine::ui::PointerEventData& data) {
  engine::ui::ScrollRect* scroll = _scrollRect.Get();
  if (!scroll || !_input) return;
  scroll->OnDrag(data);
}

void ScrollInputFieldFixer::OnEndDrag(const engine::ui::PointerEventData& data) {
  engine::ui::ScrollRect* scroll = _scrollRect.Get();
  if (!scroll || !_input) return;
  _isDragging = false;
  scroll->OnEndDrag(data);
}

// A press that became a drag is no click, so only this component's own state can still say "dragging" here.
bool ScrollInputFieldFixer::OnPointerClick() {
  engine::ui::InputField* field = _input.Get();
  // True is returned only when the field was really activated.
  if (!_scrollRect || !field || _isDragging) return false;
  field->ActivateInputField();
  return true;
}

// ---- layout ----

void UpdateText::Start() {
  Invoke("SetBold", 0.1, [this] { SetBold(); });
}

// Goes from the picker to its current page, that page's first child and its Text, and stops
// quietly at the first one missing. It only turns bold on, so a label made bold earlier stays so.
void UpdateText::SetBold() {
  auto* picker = GetObject().GetComponent<engine::ui::HorizontalPicker>();
  engine::Object* page = picker ? picker->Page(picker->CurrentPage()) : nullptr;
  engine::Object* label = page ? page->Child(0) : nullptr;
  if (auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr) text->bold = true;
}

void ScreenSizeResize::RemapRefs(const engine::RefRemap& remap) {
  canvasScaler = remap(canvasScaler);
  rectTransform = remap(rectTransform);
  rectTransformWidthOnly = remap(rectTransformWidthOnly);
}

engine::Vec2 ScreenSizeResize::ScreenSize() const {
  const engine::Device& device = engine::App::Get().GetDevice();
  return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

void ScreenSizeResize::Start() {
  // Setting both sizes before the first layout keeps Update from laying out again for the same
  // size.
  res = resTmp = ScreenSize();
  Layout();
}

void ScreenSizeResize::Update() {
  resTmp = ScreenSize();
  // Exact comparison is enough, since both sides come from the same conversion in ScreenSize.
  if (resTmp.x == res.x && resTmp.y == res.y) return;
  res = resTmp;
  Layout();
}

// Writes the values for both orientations in full, so turning back to portrait undoes the
// landscape ones. The test is strict: 1000 by 1000 counts as portrait.
void ScreenSizeResize::Layout() {
  const bool landscape = res.x > res.y;
  if (engine::ui::CanvasScaler* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = landscape ? 0.6f : 0;
  if (engine::ui::RectTransform* rect = rectTransform.Get()) {
    const float scale = landscape ? landscapeScalingFactor : 1;
    rect->localScale = {scale, scale, 1};
  }
  if (engine::ui::RectTransform* rect = rectTransformWidthOnly.Get()) {
    // Left and right move inwards by 200 each, so a rect stretched over a 1600 wide parent becomes
    // 1200 wide. The vertical offsets are set to 0 in both orientations.
    rect->SetOffsetMin({landscape ? 200.0f : 0.0f, 0});
    rect->SetOffsetMax({landscape ? -200.0f : 0.0f, 0});
  }
}

} // namespace fk
