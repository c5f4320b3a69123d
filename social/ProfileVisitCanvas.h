#pragma once

#include "core/records/AppData.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// A character's profile page. Its layout (picture, texts, share button, album
// and collections) comes with the home and social screens; for now it keeps
// the record it shows and which kind it is.
class ProfileVisitCanvas : public Screen<ProfileVisitCanvas> {
public:
  enum class VisitFrom { Card, Match, Topic };

  // Fills the page from the record and pushes it over the current screen.
  void VisitProfile(const AppData::HomepageItem& card);
  void VisitProfile(const AppData::Match& match);
  void VisitProfile(const AppData::Topic& topic);

  AppData::HomepageItem card;
  AppData::Match match;
  AppData::Topic topic;
  VisitFrom visitFrom = VisitFrom::Topic;
};

} // namespace fk
