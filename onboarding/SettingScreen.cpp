/*
 * Reads the auto-play preferences afresh on each call; with nothing stored, auto-play is off and
 * the speed 2.
 */
#include "onboarding/SettingScreen.h"

#include "engine/App.h"
#include "engine/Prefs.h"

namespace fk {

bool SettingScreen::IsAutoPlayEnabled() {
  return engine::App::Get().GetPrefs().GetInt("_options_autoplay_enabled", 0) == 1;
}

int SettingScreen::AutoPlaySpeed() { return engine::App::Get().GetPrefs().GetInt("_options_autoplay_speed", 2); }

} // namespace fk
