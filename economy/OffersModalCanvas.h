#pragma once

#include <functional>
#include <vector>

#include "core/records/AppData.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The offers modal: one cash product offered over the current screen. Until its tile and purchase come with the
// offers screens, it keeps the products it was asked to show and the caller's actions.
class OffersModalCanvas : public Screen<OffersModalCanvas> {
public:
  void ShowProduct(const AppData::Product& product, std::function<void()> onSuccess, std::function<void()> onFailure);

  std::vector<AppData::Product> shown;
  std::function<void()> OnSuccess;
  std::function<void()> OnFailure;
};

} // namespace fk
