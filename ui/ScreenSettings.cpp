/*
 * Looks up a screen's settings by its class name in a fixed table and falls back to shared base
 * values. The table is built at the first lookup and is only read afterwards.
 */
#include "ui/ScreenSettings.h"

#include <map>
#include <string>

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

namespace {

using S = AnimationStyle;
using A = ScreenAnimation;

// The static local lives until the program ends, so references into it stay valid for callers of
// For.
const std::map<std::string, ScreenSettings, std::less<>>& Table() {
  static const std::map<std::string, ScreenSettings, std::less<>> table = [] {
    std::map<std::string, ScreenSettings, std::less<>> t;
    auto set = [&t](std::initializer_list<const char*> names, ScreenSettings settings) {
      // emplace keeps an existing entry, so if a name were listed twice the first settings would
      // win.
      for (const char* name : names) t.emplace(name, settings);
    };
    set({"HomePageCanvas"}, {S::AutoSlide, 1, true, false, A::Config});
    set({"EventsPageCanvas"}, {S::AutoSlide, 2, true, false, A::Config});
    set({"MessageScreen"}, {S::AutoSlide, 3, true, false, A::Config});
    set({"CommunityScreen"}, {S::AutoSlide, 4, true, false, A::Config});
    set({"ProfileScreen"}, {S::AutoSlide, 5, true, false, A::Config});
    set({"PromoCanvas", "LoginScreen", "SettingScreen", "SupportCanvas", "MailBoxScreen", "QuestsScreen",
         "RankingsScreen", "DressUpScreen", "StoreScreen"},
        {S::AutoSlide, 6, false, false, A::Config});
    set({"ProfileVisitCanvas"}, {S::ModalStyle, 0, false, false, A::Always});
    set({"ImageCanvas"}, {S::BottomSlide, 0, false, false, A::Always});
    set({"GameSheetListScreen", "SelectionPopupScreen", "ChatNowPopup", "CallbacksPopupScreen",
         "CallbackPanelMessageScreen", "StoreCallabcksScreen"},
        {S::ModalStyle, 0, false, true, A::Always});
    set({"InappMessageCanvas", "DressUpPurchasePopup", "StoreModalCanvas"},
        {S::ModalStyle, 0, false, false, A::Always});
    return t;
  }();
  return table;
}

} // namespace

const ScreenSettings& ScreenSettings::For(std::string_view screenClass) {
  // Everything else (the play screens, the boot screens, the callback phone screen...) keeps the base.
  static const ScreenSettings base{AnimationStyle::AutoSlide, 0, false, false, ScreenAnimation::Never};
  // std::less<> lets the map compare a string_view directly, without building a string. Names must
  // match exactly, including case and odd spellings.
  auto it = Table().find(screenClass);
  return it == Table().end() ? base : it->second;
}

} // namespace fk
