#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Profile tab; for now it holds the promo-code button.
class ProfileScreen : public Screen<ProfileScreen> {
public:
  // Opens the promo-code screen over the tab.
  void OnPromoCodeClickEvent();

protected:
  void OnCreated() override;
};

} // namespace fk
