#include "social/ProfileVisitCanvas.h"

#include "ui/BackStackManager.h"

namespace fk {

void ProfileVisitCanvas::VisitProfile(const AppData::Topic& shown) {
  topic = shown;
  BackStackManager::Instance().PushScene(this, true, {});
}

} // namespace fk
