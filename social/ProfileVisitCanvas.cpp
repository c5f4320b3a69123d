/*
 * Stores the record to show and pushes the page; each overload fills its own field, and visitFrom
 * tells which one is current, as the others keep records from earlier visits.
 */
#include "social/ProfileVisitCanvas.h"

#include "ui/BackStackManager.h"

namespace fk {

void ProfileVisitCanvas::VisitProfile(const AppData::HomepageItem& shown) {
  card = shown;
  visitFrom = VisitFrom::Card;
  BackStackManager::Instance().PushScene(this, true, {});
}

void ProfileVisitCanvas::VisitProfile(const AppData::Match& shown) {
  match = shown;
  visitFrom = VisitFrom::Match;
  BackStackManager::Instance().PushScene(this, true, {});
}

void ProfileVisitCanvas::VisitProfile(const AppData::Topic& shown) {
  topic = shown;
  visitFrom = VisitFrom::Topic;
  BackStackManager::Instance().PushScene(this, true, {});
}

} // namespace fk
