#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RefRemap.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Rounds of onValueChanged one change may cause; a listener that rewrites the value every time would loop forever.
constexpr int kMaxRounds = 16;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` code points of a valid text.
void CutToCodePoints(std::string& text, int limit) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue; // inside a character
    if (count++ == limit) {
      text.resize(i);
      return;
    }
  }
}

} // namespace

void InputField::OnCreated() { RectTransform::Of(GetObject()); }

// The listeners belong to the original's owners; a copy made from a listener is not raising, nor being edited.
std::unique_ptr<Component> InputField::Clone() const {
  auto copy = CloneAs(*this);
  if (!copy) return copy;
  copy->onValueChanged.Clear();
  copy->onEndEdit.Clear();
  copy->onSelect.Clear();
  copy->onDeselect.Clear();
  copy->raising_ = copy->changedWhileRaising_ = copy->focused_ = false;
  return copy;
}

void InputField::RemapRefs(const RefRemap& remap) {
  textComponent = remap(textComponent);
  placeholder = remap(placeholder);
  caret_ = remap(caret_);
}

void InputField::Type(std::string_view utf8) { SetText(text_ + ToUtf8Valid(utf8)); }

void InputField::Backspace() {
  if (text_.empty()) return;
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(text_[end])) --end;
  SetText(text_.substr(0, end));
}

void InputField::Set(std::string value, bool notify) {
  if (characterLimit > 0) CutToCodePoints(value, characterLimit);
  if (value == text_) return;
  text_ = std::move(value);
  Show();
  if (!notify) return;
  if (raising_) {
    changedWhileRaising_ = true;
    return;
  }
  Ref<InputField> self(this);
  raising_ = true;
  for (int round = 0;; ++round) {
    if (round == kMaxRounds) {
      // Not the value itself: a field may hold a name or a password.
      Log::Error("InputField: onValueChanged keeps changing the value of " + GetObject().Path() + "; stopped");
      break;
    }
    changedWhileRaising_ = false;
    // A copy: every listener of a round sees the same value, whatever the others set.
    const std::string raised = text_;
    onValueChanged.Raise(raised);
    if (!self) return;
    if (!changedWhileRaising_ || text_ == raised) break;
  }
  raising_ = false;
}

void InputField::Show() {
  if (Text* label = textComponent.Get()) label->text = text_;
  if (Text* hint = placeholder.Get()) hint->GetObject().SetActive(text_.empty());
  if (focused_) PlaceCaret();
}

bool InputField::IsInteractable() const { return interactable && CanvasGroup::InteractableInHierarchy(GetObject()); }

bool InputField::CanSelect() const { return IsActiveAndEnabled() && IsInteractable(); }

Object* InputField::Caret() const {
  Image* caret = caret_.Get();
  return caret ? &caret->GetObject() : nullptr;
}

void InputField::OnSelect() {
  if (!caret_) MakeCaret();
  Ref<InputField> self(this);
  const std::string value = text_;
  onSelect.Raise(value);
  if (self && activateOnSelect && Input::For(GetScene()).Selected() == &GetObject()) ActivateInputField();
}

void InputField::OnDeselect() {
  if (!IsActiveAndEnabled()) return;
  Ref<InputField> self(this);
  DeactivateInputField();
  if (!self) return;
  const std::string value = text_;
  onDeselect.Raise(value);
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled()) return;
  Ref<InputField> self(this);
  Input& input = Input::For(GetScene());
  // Selecting activates a field that activates on selection: that call does the rest.
  if (input.Selected() != &GetObject()) input.SetSelected(&GetObject());
  if (!self || focused_ || input.Selected() != &GetObject()) return;
  if (!caret_) MakeCaret();
  focused_ = true;
  if (Image* caret = caret_.Get()) caret->GetObject().SetActive(true);
  PlaceCaret();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (Image* caret = caret_.Get()) caret->GetObject().SetActive(false);
  const std::string value = text_;
  onEndEdit.Raise(value);
}

void InputField::OnDisable() {
  focused_ = false;
  if (Image* caret = caret_.Get(); caret && caret->GetObject().IsAlive()) caret->GetObject().SetActive(false);
  if (Input* input = Input::Find(GetScene()); input && input->Selected() == &GetObject()) input->SetSelected(nullptr);
}

void InputField::MakeCaret() {
  Object& object = GetScene().CreateObject("Caret", &GetObject());
  object.SetParent(&GetObject(), 0);
  RectTransform& rect = RectTransform::Of(object);
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0.5f, 0};
  auto& image = object.AddComponent<Image>();
  image.raycastTarget = false;
  if (const Text* label = textComponent.Get()) image.color = label->color;
  caret_ = &image;
  object.SetActive(false);
}

// At the end of the value's last line, over the label's height, in the field's units, wherever in the field the
// caret was put (a layout may move it into the text's area).
void InputField::PlaceCaret() {
  Image* caret = caret_.Get();
  if (!caret) return;
  RectTransform& field = RectTransform::Of(GetObject());
  const engine::Rect shown = field.WorldRect();
  const float width = field.Rect().width;
  const float scale = width > 0 && shown.width > 0 ? shown.width / width : 1;
  const Text* label = textComponent.Get();
  const engine::Rect area = label ? RectTransform::Of(label->GetObject()).WorldRect() : shown;
  const float areaWidth = area.width / scale;
  const float line = label ? std::min(render::TextMeasure::LineWidth(*label), areaWidth) : 0;
  float x = line; // left-aligned
  if (label) switch (label->alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      x = (areaWidth + line) / 2;
      break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      x = areaWidth;
      break;
    default:
      break;
    }
  RectTransform& rect = RectTransform::Of(caret->GetObject());
  const RectTransform* parent = rect.ParentRectTransform();
  const engine::Rect origin = parent ? parent->WorldRect() : shown;
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {(area.x - origin.x) / scale + x, (area.y - origin.y) / scale};
  rect.sizeDelta = {caretWidth, area.height / scale};
}

} // namespace engine::ui
