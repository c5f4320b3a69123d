/*
 * Copies the player's name and the start counter from the engine preferences into fields, then has
 * each setter change field and preference together.
 */
#include "core/GameDataPersist.h"

#include <limits>

#include "engine/App.h"
#include "engine/Prefs.h"

namespace fk {

void GameDataPersist::Init() {
  engine::Prefs& prefs = engine::App::Get().GetPrefs();
  defaultUserFirstname = prefs.GetString(PREF_PERSIST_DEFAULTPLAYERNAME, "");
  // With no stored count the default 0 makes this start number 1; a stored 7 becomes 8 and is
  // written back.
  appStartCount = prefs.GetInt(PREF_PERSIST_APPSTARTCOUNT, 0);
  // Saturates: a damaged preference must not overflow the count.
  AppStartCount(appStartCount < std::numeric_limits<int>::max() ? appStartCount + 1 : appStartCount);
}

void GameDataPersist::DefaultUserFirstname(const std::string& value) {
  defaultUserFirstname = value;
  engine::App::Get().GetPrefs().SetString(PREF_PERSIST_DEFAULTPLAYERNAME, value);
}

void GameDataPersist::AppStartCount(int value) {
  appStartCount = value;
  engine::App::Get().GetPrefs().SetInt(PREF_PERSIST_APPSTARTCOUNT, value);
}

} // namespace fk
