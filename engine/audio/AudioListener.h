#pragma once

#include "engine/Component.h"

namespace engine::audio {

// Where the scene's sounds are heard. Headless: it only marks the object.
class AudioListener : public Component {};

} // namespace engine::audio
