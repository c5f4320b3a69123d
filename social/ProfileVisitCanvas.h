#pragma once

#include "core/records/AppData.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// A character's profile page. Its layout (picture, texts, share button, album
// and collections) comes with the home and social screens; for now it keeps
// the topic it shows.
class ProfileVisitCanvas : public Screen<ProfileVisitCanvas> {
public:
  // Fills the page from the topic and pushes it over the current screen.
  void VisitProfile(const AppData::Topic& topic);

  AppData::Topic topic;
};

} // namespace fk
