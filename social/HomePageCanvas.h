#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The home page with the swipe deck, root of the navigation stack. Making it
// the only screen shows the home page.
class HomePageCanvas : public Screen<HomePageCanvas> {};

} // namespace fk
