#include "engine/ui/InputField.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RefRemap.h"
#include "engine/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Rounds of onValueChanged one change may cause; a listener that rewrites the value every time would loop forever.
constexpr int kMaxRounds = 16;

// The first `limit` code points of a valid text.
void CutToCodePoints(std::string& text, int limit) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue; // inside a character
    if (count++ == limit) {
      text.resize(i);
      return;
    }
  }
}

} // namespace

void InputField::OnCreated() { RectTransform::Of(GetObject()); }

// The listeners belong to the original's owners; a copy made from a listener is not raising.
std::unique_ptr<Component> InputField::Clone() const {
  auto copy = CloneAs(*this);
  if (!copy) return copy;
  copy->onValueChanged.Clear();
  copy->raising_ = copy->changedWhileRaising_ = false;
  return copy;
}

void InputField::RemapRefs(const RefRemap& remap) {
  textComponent = remap(textComponent);
  placeholder = remap(placeholder);
}

void InputField::Type(std::string_view utf8) { SetText(text_ + ToUtf8Valid(utf8)); }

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
}

} // namespace engine::ui
