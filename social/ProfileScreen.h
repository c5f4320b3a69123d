#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Profile tab.
class ProfileScreen : public Screen<ProfileScreen> {};

} // namespace fk
