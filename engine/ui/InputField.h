#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Object;
}

namespace engine::ui {

class Image;
class Text;

// A text input, plain or rich (its label's rich flag decides how the value is
// drawn): its value shown by textComponent, and a placeholder shown only while
// the value is empty.
//
// A click selects the field (see engine/Input); a selected field is edited
// (isFocused) unless activateOnSelect is off, in which case editing waits for
// ActivateInputField. Text typed on the keyboard goes to the field being edited
// (Input::Type), Backspace deletes its last code point. Editing ends when the
// field is deselected (a click elsewhere) or DeactivateInputField is called:
// onEndEdit is raised with the value then. A field disabled or leaving the
// hierarchy stops editing and is deselected without onEndEdit.
//
// At its first selection the field makes its caret: an object "Caret" put as
// the field's first child (before the text area), a thin image at the end of
// the value, shown only while editing. It does not blink.
//
// Drags on the field are the field's (they select text in a text field), so a
// scroll view under it does not get them: a field inside a scroll view passes
// them on with a component of its own (see ui/PointerHandlers.h).
class InputField : public Component,
                   public SelectHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  // The most code points the value may hold; 0: no limit. Longer values are cut.
  int characterLimit = 0;
  bool interactable = true;
  // Off: a selected field is edited only after ActivateInputField.
  bool activateOnSelect = true;
  float caretWidth = 3; // in the field's units
  // The new value, after every change. A listener may set the value again (a
  // filter rewriting what was typed): the event is then raised once more with
  // the rewritten value when the listeners of this round are done, and only
  // while the value keeps changing.
  Event<const std::string&> onValueChanged;
  // The value, when editing ends.
  Event<const std::string&> onEndEdit;
  // The value, when the field is selected and deselected.
  Event<const std::string&> onSelect;
  Event<const std::string&> onDeselect;

  const std::string& text() const { return text_; }
  void SetText(std::string value) { Set(std::move(value), true); }
  void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
  // Appends the text as if typed, in one change; ill-formed UTF-8 is typed as U+FFFD.
  void Type(std::string_view utf8);
  // Deletes the value's last code point, as the Backspace key does.
  void Backspace();

  // Being edited: typed text and Backspace come here.
  bool isFocused() const { return focused_; }
  // Selects the field (when it is not) and starts editing it. Nothing for a
  // field that is not active and enabled.
  void ActivateInputField();
  // Ends the editing (raising onEndEdit); the field stays selected.
  void DeactivateInputField();
  // Its own flag and every canvas group above.
  bool IsInteractable() const;
  // The caret's object, made at the first selection; null before.
  Object* Caret() const;

  bool CanSelect() const override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnBeginDrag(const PointerEventData&) override {}
  void OnDrag(const PointerEventData&) override {}
  void OnEndDrag(const PointerEventData&) override {}

protected:
  std::unique_ptr<Component> Clone() const override;
  void RemapRefs(const RefRemap& remap) override;
  void OnCreated() override;
  // The labels may be assigned after the value: they are brought up to date when the field starts.
  void Start() override { Show(); }
  void OnDisable() override;

private:
  void Set(std::string value, bool notify);
  void Show();
  void MakeCaret();
  void PlaceCaret();

  std::string text_;
  bool raising_ = false; // onValueChanged is being raised: a change in it asks for one more round
  bool changedWhileRaising_ = false;
  bool focused_ = false;
  Ref<Image> caret_;
};

} // namespace engine::ui
