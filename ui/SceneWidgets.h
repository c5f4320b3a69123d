#pragma once

// Small components that screens carry in their layouts to adjust a text, a toggle or an image without code of their
// own: each acts on the objects it sits on or is linked to.

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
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

// A layout's placeholder component: it does nothing.
class TestCompression : public engine::Component {
protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
