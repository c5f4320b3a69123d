#pragma once

// Small components that screens carry in their layouts to adjust a text, a toggle or an image without code of their
// own: each acts on the objects it sits on or is linked to.

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Vector.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {
class CanvasGroup;
class CanvasScaler;
class HorizontalPicker;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
} // namespace engine::ui

namespace fk {

// Shows a toggle's state: on, onObject shows, offObject hides and the background takes selectedColor; off, the
// other way round with a white background. Follows the toggle on the same object.
class ToggleUI : public engine::Component {
public:
  engine::Ref<engine::ui::Image> toggleBG;
  engine::Color selectedColor{1, 1, 1, 1};
  engine::Ref<engine::Object> onObject;
  engine::Ref<engine::Object> offObject;

  void UpdateToggleUI(bool isOn);

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;
  void Awake() override { Listen(); }
  void Start() override;

private:
  void Listen();
  bool listening_ = false;
};

// Keeps the text on its object in upper case.
class ToUpper : public engine::Component {
protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void Update() override;

private:
  std::string written_; // the text as last written: only a changed text is upper-cased again
};

// Writes "App Version : " and the application's version into the text on its object.
class AppVersion : public engine::Component {
protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void Start() override;
};

// Gives the text on its object the font size of a configuration key (0 when the key is missing).
class FontSizeFromConfig : public engine::Component {
public:
  std::string key;

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void Start() override;
};

// Colours the text or the image on its object with the HTML colour ("#" and the value) of a configuration key; a
// value that does not parse gives gray.
class ColorAddFromConfig : public engine::Component {
public:
  enum class AssetType { image = 0, text = 1 };
  AssetType currentType = AssetType::image;
  std::string key;

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void Start() override;
};

// The look of a message field: the send button half-transparent while the field is empty (as it is at the first
// frame); selected, the placeholder hidden and the text and border white; left empty, the placeholder back and the
// border half-transparent.
class CustomInputField : public engine::Component {
public:
  engine::Ref<engine::ui::InputField> inputField; // the field on this object, taken at the first frame
  std::string placeHolderText;
  engine::Ref<engine::ui::CanvasGroup> button;
  engine::Ref<engine::ui::Image> border;

  void SetButton();
  // Keeps the placeholder's current text.
  void SetPlaceHolderText();

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;
  void Start() override;

private:
  void OnSelected();
  void OnDeselected(const std::string& text);
};

// Puts the caret its field makes (the field's first child, without a text) into the text area (the second child),
// stretched over it, when the field is selected.
class CustomInputCaret : public engine::Component {
protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void Start() override;

private:
  void MoveCaret();
  bool listening_ = false;
};

// A field inside a scroll view: drags that start on it scroll the view and never start editing; a click edits it.
class ScrollInputFieldFixer : public engine::Component,
                              public engine::ui::BeginDragHandler,
                              public engine::ui::DragHandler,
                              public engine::ui::EndDragHandler,
                              public engine::ui::PointerClickHandler {
public:
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
  engine::Ref<engine::ui::InputField> _input; // the field on this object, taken at the first frame
  bool _isDragging = false;

  void OnBeginDrag(const engine::ui::PointerEventData& data) override;
  void OnDrag(const engine::ui::PointerEventData& data) override;
  void OnEndDrag(const engine::ui::PointerEventData& data) override;
  bool OnPointerClick() override;

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;
  void Start() override;
};

// Sets the label of the picker's current page in bold, a tenth of a second after the first frame.
class UpdateText : public engine::Component {
public:
  void SetBold();

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void Start() override;
};

// Lays its references out for the screen's orientation, at the first frame and whenever the screen's size changes:
// in landscape the scaler matches 0.6 towards the height, rectTransform is scaled by landscapeScalingFactor and
// rectTransformWidthOnly is inset 200 units on each side; in portrait 0, 1 and none.
class ScreenSizeResize : public engine::Component {
public:
  engine::Vec2 res;    // the screen size last laid out for, in pixels
  engine::Vec2 resTmp; // the screen size of this frame
  engine::Ref<engine::ui::CanvasScaler> canvasScaler;
  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Ref<engine::ui::RectTransform> rectTransformWidthOnly;
  float landscapeScalingFactor = 0.8f;

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;
  void Start() override;
  void Update() override;

private:
  engine::Vec2 ScreenSize() const;
  void Layout();
};

// A layout's placeholder component: it does nothing.
class TestCompression : public engine::Component {
protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
