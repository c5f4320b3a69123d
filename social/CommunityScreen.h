#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Community tab.
class CommunityScreen : public Screen<CommunityScreen> {};

} // namespace fk
