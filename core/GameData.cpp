#include "core/GameData.h"

#include "core/ActionEvents.h"
#include "engine/Log.h"
#include "onboarding/SplashCanvas.h"
#include "ui/BackStackManager.h"

namespace fk {

std::shared_ptr<const Headers> GameData::BuildAuthDict(bool forced) {
  if (forced) authTokenHeader.reset();
  if (authTokenHeader) return authTokenHeader;
  if (User) {
    authTokenHeader =
        std::make_shared<const Headers>(Headers{{"Authorization", "Bearer " + User->AuthToken.value_or("")}});
    return authTokenHeader;
  }
  engine::Log::Error("User is null at the time of BuildAuthDict, relog user. \n - Stack Trace = ");
  RelogUser();
  return authTokenHeader;
}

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

void GameData::RelogUser() {
  SplashCanvas* splash = SplashCanvas::Instance();
  if (splash) splash->CancelInvoke();
  ActionEvents::LogoutPlayer();
  BackStackManager::Instance().ReplaceAllScenes(splash, {});
}

} // namespace fk
