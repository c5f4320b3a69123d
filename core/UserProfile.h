#pragma once

#include <optional>
#include <string>

namespace fk {

// The logged-in player, filled from the server's user record.
struct UserProfile {
  int UserID = 0;
  std::string UDID;
  // Set from the sign-in token, never from the user record; missing until then.
  std::optional<std::string> AuthToken;
  std::string Username;
  std::string Email;
  std::string Picture;
  bool IsEmailEnabled = false;
  bool IsNotificationsEnabled = false;
  bool IsAppRated = false;
  int SoftCurrency = 0;
  int SoftCurrencyBonus = 0;
  int HardCurrency = 0;
  int CashCurrency = 0;
  int LanguageID = 0;
  std::string ShareCode;
  int experienceCurrent = 0;
  int experienceNextLevel = 0;
  int experienceLevel = 0;
  bool isGDPREnabled = false;
};

} // namespace fk
