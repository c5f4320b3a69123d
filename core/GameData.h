#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/GameDataLocal.h"
#include "core/GameDataPersist.h"
#include "core/UserProfile.h"
#include "core/api/CSRequestHelper.h"
#include "core/records/AppData.h"
#include "core/records/BaseRootObject.h"

namespace fk {

// What the client knows of the logged-in player for the life of the process.
class GameData {
public:
  // Reads the preference-backed values (counting this app start) and the local game data file.
  GameData();

  // Missing until the first user record is applied.
  std::optional<UserProfile> User;
  GameDataPersist DataPersistent;
  // The cached start-up payload; missing until sign-in.
  std::optional<AppData::Payload> appData;
  GameDataLocal gameDataLocal;

  // The bearer header of authorised requests: the same map until a forced
  // rebuild. Null when no player is known (which also restarts the login).
  std::shared_ptr<const HeaderMap> BuildAuthDict(bool forced);
  bool IsAuthTokenOK() const;
  // Copies a server user record into the profile (created when missing); null does nothing.
  void UpdateUserStats(const Base::User* user);
  void CacheAppData(const AppData::RootObject* reply);
  int HardUserCurrency() const { return User ? User->HardCurrency : 0; }
  // Local deduction of a story price, bonus currency first; the server's next
  // user record replaces it.
  void SpendCurrency(int amount);
  // The preference "_user_total_spent".
  int TotalCurrencySpent() const;
  // Restarts the login from the splash screen.
  void RelogUser();

private:
  std::shared_ptr<const HeaderMap> authTokenHeader;
};

} // namespace fk
