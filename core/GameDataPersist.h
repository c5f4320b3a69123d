#pragma once

#include <string>

namespace fk {

// The two player values kept in the preferences store: the first name the
// player typed into a story and the number of app starts. The fields mirror the
// preferences; every setter writes through at once.
class GameDataPersist {
public:
  static constexpr const char* PREF_PERSIST_DEFAULTPLAYERNAME = "_playload_user_default_player_name";
  static constexpr const char* PREF_PERSIST_APPSTARTCOUNT = "_playload_user_app_start_count";

  // Reads both preferences and counts this start. Called once, when GameData is created.
  void Init();

  const std::string& DefaultUserFirstname() const { return defaultUserFirstname; }
  void DefaultUserFirstname(const std::string& value);
  int AppStartCount() const { return appStartCount; }
  void AppStartCount(int value);

private:
  std::string defaultUserFirstname;
  int appStartCount = 0;
};

} // namespace fk
