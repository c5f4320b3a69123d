/*
 * Holds the signed-in player's profile, the start-up payload and the bearer header for authorised
 * requests. Server user records fill the profile but leave its token alone, and the header is
 * built from that token on first need and then reused. Asking for the header with no profile
 * reports the problem and goes back to the login. Spending is taken off the profile at once and
 * added to a total kept in the preferences.
 */
#include "core/GameData.h"

#include <cstdint>

#include "core/ActionEvents.h"
#include "core/ClampToInt.h"
#include "core/ErrorReporting.h"
#include "core/ScreenRequests.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace fk {

GameData::GameData() {
  DataPersistent.Init();
  gameDataLocal.Init();
}

std::shared_ptr<const HeaderMap> GameData::BuildAuthDict(bool forced) {
  // Once a header is cached it does not follow the profile, so a new token is picked up only by a
  // forced call.
  if (forced) authTokenHeader.reset();
  if (authTokenHeader) return authTokenHeader;
  if (User) {
    authTokenHeader =
        std::make_shared<const HeaderMap>(HeaderMap{{"Authorization", "Bearer " + User->AuthToken.value_or("")}});
    return authTokenHeader;
  }
  const std::string text = "User is null at the time of BuildAuthDict, relog user. \n - Stack Trace = ";
  engine::Log::Error(text);
  ErrorReporting::Send(text);
  RelogUser();
  return authTokenHeader;
}

// A cached header is enough by itself, even when the profile holds no token.
bool GameData::IsAuthTokenOK() const { return authTokenHeader != nullptr || (User && User->AuthToken.has_value()); }

void GameData::UpdateUserStats(const Base::User* user) {
  if (!user) return;
  if (!User) User.emplace();
  UserProfile& p = *User;
  p.UserID = user->id;
  p.UDID = user->udid;
  p.Username = user->username;
  p.Email = user->email;
  p.Picture = user->picture;
  p.IsEmailEnabled = user->email_enabled == 1;
  p.IsNotificationsEnabled = user->notifications_enabled == 1;
  p.IsAppRated = user->app_rated == 1;
  p.isGDPREnabled = user->gdpr_enabled == 1;
  p.SoftCurrency = user->soft_currency;
  p.SoftCurrencyBonus = user->soft_currency_bonus;
  p.HardCurrency = user->hard_currency;
  p.CashCurrency = user->cash_currency;
  p.LanguageID = user->language_id;
  p.ShareCode = user->share_code;
  p.experienceCurrent = user->experience.current;
  p.experienceNextLevel = user->experience.next_level;
  p.experienceLevel = user->level;
}

void GameData::CacheAppData(const AppData::RootObject* reply) {
  if (reply) appData = reply->payload;
}

void GameData::SpendCurrency(int amount) {
  // The balances come from the server: in 64 bits, so no sum of two of them can overflow.
  if (User) {
    // With 30 bonus and 100 soft currency, a price of 50 leaves 0 bonus and 100 - (50 - 30) = 80
    // soft.
    if (User->SoftCurrencyBonus >= amount) {
      User->SoftCurrencyBonus = ClampToInt(std::int64_t{User->SoftCurrencyBonus} - amount);
    } else {
      User->SoftCurrency =
          ClampToInt(std::int64_t{User->SoftCurrency} - (std::int64_t{amount} - User->SoftCurrencyBonus));
      User->SoftCurrencyBonus = 0;
    }
  }
  // The total grows even when no profile is loaded.
  engine::App::Get().GetPrefs().SetInt("_user_total_spent", ClampToInt(std::int64_t{TotalCurrencySpent()} + amount));
}

int GameData::TotalCurrencySpent() const { return engine::App::Get().GetPrefs().GetInt("_user_total_spent", 0); }

void GameData::RelogUser() {
  ScreenRequests& screens = ScreenRequests::Get();
  screens.CancelBootSteps();
  ActionEvents::LogoutPlayer();
  screens.ShowSplash(true);
}

} // namespace fk
