/*
 * Types a text into a label through a routine that adds one UTF-16 unit per interval. TypeText
 * stops the print in progress, stores the new text and starts the routine, which waits until Start
 * has set isInit. Units set the timing while the text itself is cut in UTF-8 bytes, and ShowUnit
 * reconciles the two. A print ends in PrintCompleted, raised by the routine or by Skip, unless
 * StopPrint ends it silently.
 */
#include "player/TextTypewriterEffect.h"

#include <algorithm>

#include "core/Config.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/ui/Text.h"

namespace fk::TypeWriter {

namespace {

// Bytes of the character that starts with `lead`, in valid UTF-8.
std::size_t CharacterBytes(unsigned char lead) {
  // The high bits of the lead byte give the length: 0xC3 & 0xE0 is 0xC0, so two bytes.
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

} // namespace

void TextTypewriterEffect::Start() {
  if (!Config::GetBool("gamePlay-textTyperEnabled")) {
    SetEnabled(false);
    return;
  }
  if (!textComponent) textComponent = GetObject().GetComponent<engine::ui::Text>();
  engine::ui::Text* label = textComponent.Get();
  if (!label) {
    engine::Log::Error("This object does not contain text component!");
    return;
  }
  label->text.clear();
  speed = Config::GetFloat("gamePlay-typingSpeed");
  isInit = true;
}

void TextTypewriterEffect::OnDisable() { StopPrint(); }

void TextTypewriterEffect::StopPrint() {
  StopAllRoutines();
  CancelInvoke();
  t1.reset();
  n = -1;
  halfShown_ = false;
}

void TextTypewriterEffect::TypeText(const std::string& str) {
  StopPrint();
  // Printed piece by piece, ill-formed bytes would reach the label as broken characters.
  t2 = engine::ToUtf8Valid(str);
  // Five units at a speed of 0.5 get 0.1 seconds each; an empty text gets 0 instead of a division
  // by zero.
  const std::size_t length = engine::Utf16Length(t2);
  interval = length ? speed / static_cast<float>(length) : 0;
  StartRoutine(SetText(this));
}

void TextTypewriterEffect::Skip() {
  if (!isInit) return;
  // The routine must end first, or it would go on typing and raise PrintCompleted a second time.
  StopAllRoutines();
  t1 = t2;
  if (engine::ui::Text* label = textComponent.Get()) label->text = t2;
  PrintCompleted.Raise();
}

float TextTypewriterEffect::GetTimeToPrint() const { return interval * static_cast<float>(engine::Utf16Length(t2)); }

engine::Routine TextTypewriterEffect::SetText(TextTypewriterEffect* self) {
  for (;;) {
    if (!self->isInit) {
      co_await engine::EndOfFrame();
      continue;
    }
    // The cast comes before the subtraction, so an empty text gives -1 rather than a huge unsigned
    // value, and the print completes without showing a unit.
    if (self->n >= static_cast<int>(engine::Utf16Length(self->t2)) - 1) {
      self->PrintCompleted.Raise();
      co_return;
    }
    ++self->n;
    self->ShowUnit();
    co_await engine::Seconds(self->interval);
  }
}

void TextTypewriterEffect::ShowUnit() {
  std::string shown = t1.value_or("");
  // What is shown is always a prefix of t2 ending between characters.
  const std::size_t at = std::min(shown.size(), t2.size());
  const std::size_t bytes = at < t2.size() ? CharacterBytes(static_cast<unsigned char>(t2[at])) : 0;
  // A four-byte character counts as two units. For "a" followed by an emoji, unit 0 shows "a",
  // unit 1 only sets halfShown_, and unit 2 appends all four bytes.
  if (bytes == 4 && !halfShown_) {
    halfShown_ = true;
  } else {
    halfShown_ = false;
    shown.append(t2, at, bytes);
  }
  t1 = shown;
  if (engine::ui::Text* label = textComponent.Get()) label->text = *t1;
}

} // namespace fk::TypeWriter
