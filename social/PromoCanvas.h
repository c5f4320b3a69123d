#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Image;
class InputField;
class Text;
} // namespace engine::ui

namespace fk {

// The promo-code screen: the player types a code that the server redeems.
class PromoCanvas : public Screen<PromoCanvas> {
public:
  engine::Ref<engine::ui::InputField> promoInput;
  engine::Ref<engine::ui::Text> headingText;
  engine::Ref<engine::ui::Image> image; // the banner

  // The base's init, then the banner of the start-up payload, when it names one.
  void OnScreenInit(const std::vector<std::string>& parameters) override;
  // Sends the typed code (nothing when it is empty, or while a code is already out). A clean reply closes the
  // screen; one with errors shows the first one's text, after which the screen closes.
  void OnOkClickEvent();
  void OnCloseClickEvent();

protected:
  void OnCreated() override;
  void OnDestroy() override;

private:
  void LoadBanner();
  // Closes the screen, only while it is the top one: a late reply or dialog must not close the screen below.
  void PopIfOnTop();

  bool requestOut_ = false;
};

} // namespace fk
