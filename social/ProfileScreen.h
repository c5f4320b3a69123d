#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Profile tab; for now it holds the promo-code button.
class ProfileScreen : public Screen<ProfileScreen> {
public:
  // Opens the promo-code screen over the tab.
  void OnPromoCodeClickEvent();
  // Shows the cached profile section again; until the tab shows its counters and account it only counts the calls.
  void RefreshScreen();
  int refreshes = 0;

protected:
  void OnCreated() override;
};

} // namespace fk
