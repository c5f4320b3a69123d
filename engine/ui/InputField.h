#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine::ui {

class Text;

// A text input: its value shown by textComponent, and a placeholder shown
// only while the value is empty. Input arrives through Type (the scripted
// player and tests type into it).
class InputField : public Component {
public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  // The most code points the value may hold; 0: no limit. Longer values are cut.
  int characterLimit = 0;
  // The new value, after every change. A listener may set the value again (a
  // filter rewriting what was typed): the event is then raised once more with
  // the rewritten value when the listeners of this round are done, and only
  // while the value keeps changing.
  Event<const std::string&> onValueChanged;

  const std::string& text() const { return text_; }
  void SetText(std::string value) { Set(std::move(value), true); }
  void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
  // Appends the text as if typed, in one change; ill-formed UTF-8 is typed as U+FFFD.
  void Type(std::string_view utf8);

protected:
  std::unique_ptr<Component> Clone() const override;
  void RemapRefs(const RefRemap& remap) override;
  void OnCreated() override;
  // The labels may be assigned after the value: they are brought up to date when the field starts.
  void Start() override { Show(); }

private:
  void Set(std::string value, bool notify);
  void Show();

  std::string text_;
  bool raising_ = false; // onValueChanged is being raised: a change in it asks for one more round
  bool changedWhileRaising_ = false;
};

} // namespace engine::ui
