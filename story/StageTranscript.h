#pragma once

#include <string>

#include "engine/gfx/Sprite.h"

namespace fk {

class GameSceneView;

// The asset cache's key of a picture; "none" for no picture, "sprite" for one the cache does not hold.
std::string PictureKey(const std::shared_ptr<engine::gfx::Sprite>& sprite);
// The same cut to its file name without folder or extension.
std::string PictureName(const std::shared_ptr<engine::gfx::Sprite>& sprite);

// One readable line for what the stage shows, e.g.
//   0.5s, background garden; Noel slot 0 at 0 skeleton stay_speak, Celeste slot 1 at 0.5 picture celeste;
//   filters blur flashback; camera 4.8 at (0, 0); weather snow
// The seconds are those of the step's transition.
std::string DescribeStage(const GameSceneView& stage);

} // namespace fk
