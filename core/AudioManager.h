#pragma once

#include "engine/Singleton.h"

namespace fk {

// The game's sounds; every button handler starts with the shared click.
class AudioManager : public engine::PersistentSingleton<AudioManager> {
public:
  void PlayButtonClickedSound() {}
};

} // namespace fk
