#pragma once

#include "engine/Event.h"

namespace fk {

// App-wide notifications without arguments. Parts add themselves to the event
// they care about; raising an event nobody listens to does nothing.
class ActionEvents {
public:
  static inline engine::Event<> OnLoginPlayer;
  static inline engine::Event<> OnLogoutPlayer;
  static inline engine::Event<> OnLanguageChanged;
  static inline engine::Event<> OnUserDeleted;
  static inline engine::Event<> OnCurrencyAmountUpdated;
  static inline engine::Event<> OnGameLoadedCompletely;
  static inline engine::Event<> OnProfileCountersUpdated;

  static void LoginPlayer() { OnLoginPlayer.Raise(); }
  static void LogoutPlayer() { OnLogoutPlayer.Raise(); }
  static void LanguageChanged() { OnLanguageChanged.Raise(); }
  static void DeleteUser() { OnUserDeleted.Raise(); }
  static void CurrencyAmountUpdated() { OnCurrencyAmountUpdated.Raise(); }
  static void GameLoadedCompletely() { OnGameLoadedCompletely.Raise(); }
  static void ProfileCountersUpdated() { OnProfileCountersUpdated.Raise(); }
};

} // namespace fk
