/*
 * Turns one server entry into its effect and into a decision about the queue. PlanOf picks the log
 * wording and the queue rule, then Execute runs the effect; both branch over the same type and ui
 * strings, so a new kind of entry has to be added to both. CheckOneCallback joins them: it
 * consumes a Next entry itself, leaves a Hold entry to the pop-up that received the hold number,
 * and consumes a failed entry whatever its plan said. The pop-ups are copies of templates kept on
 * the root, so CreateTemplates has to run before the first entry that opens one.
 */
#include "callbacks/CallbackDispatcher.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>

#include "callbacks/CallbackPanelMessageScreen.h"
#include "callbacks/CallbacksPopupScreen.h"
#include "callbacks/ParticleAnimation.h"
#include "callbacks/PhoneCallbackScreen.h"
#include "callbacks/StoreCallabcksScreen.h"
#include "core/ActionEvents.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "economy/OffersModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/json/Json.h"
#include "onboarding/StartupScreen.h"
#include "player/GameSheetListScreen.h"
#include "services/AnalyticsManager.h"
#include "services/InAppReviewManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/MediationManager.h"
#include "social/EventsPageCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileScreen.h"
#include "story/StoryScreens.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"

namespace fk {

namespace {

// Hold: the entry's pop-up will let the queue go on. Next: CheckOneCallback consumes as soon as
// the effect has run. Stop: no hold is set and nothing is consumed.
enum class Queue { Hold, Next, Stop };

const char* QueueWord(Queue queue) { return queue == Queue::Hold ? "hold" : queue == Queue::Next ? "next" : "stop"; }

// A whole decimal integer, nothing before or after it.
std::optional<int> WholeNumber(const std::string& text) {
  // from_chars takes a minus sign but no plus sign and no leading space. "12" gives 12 and "-3"
  // gives -3; "12a" stops at the letter, so `end` falls short and the text is refused, as is a
  // number too large for an int.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// What an entry does and what it leaves to the queue; decided before it runs, so that the transcript line comes
// first.
struct Plan {
  // Wording for the log line only; nothing branches on it.
  const char* effect;
  Queue queue = Queue::Next;
};

// Depends on type and ui alone and changes nothing. Keep it in step with Execute: a kind planned
// as Hold for which Execute sets no hold would leave the queue with no pop-up to move it on.
Plan PlanOf(const Callback& entry) {
  const std::string& type = entry.type;
  const std::string& ui = entry.data.ui;
  if (type == "message") {
    if (ui == "popup") return {"message pop-up", Queue::Hold};
    if (ui == "notification") return {"top banner", Queue::Hold};
    if (ui == "fullscreen") return {"full-screen message", Queue::Hold};
    if (ui == "panel") return {"panel message", Queue::Hold};
    return {"nothing", Queue::Stop};
  }
  if (type == "match") return {"match pop-up", Queue::Hold};
  if (type == "incoming-call") return {"incoming call", Queue::Hold};
  if (type == "bank") {
    if (ui == "offer") return {"store offer pop-up", Queue::Hold};
    // Next, because the modal is a scene instance that gets no hold number; the following entry
    // does not wait for it to close.
    if (ui == "product") return {"offers modal", Queue::Next};
    return {"nothing", Queue::Stop};
  }
  if (type == "ad") {
    if (ui == "interstitial") return {"interstitial", Queue::Next};
    // The pop-up is shown without a hold, so its own `hold` stays 0 and closing it has no hold to
    // give back.
    if (ui == "rewarded") return {"rewarded-video pop-up", Queue::Next};
    // An unknown ad still lets the queue go on, unlike an unknown ui of a message or a bank entry,
    // which is a Stop.
    return {"no such ad", Queue::Next};
  }
  if (type == "screen") return {"navigation", Queue::Next};
  if (type == "notification") return {"local notification scheduled", Queue::Next};
  if (type == "notification-delete") return {"local notification removed", Queue::Next};
  if (type == "adjust") return {"analytics events", Queue::Next};
  if (type == "refresh") return {"payload refresh", Queue::Next};
  if (type == "toonFX") return {"particle burst", Queue::Next};
  if (type == "in-app-rating") return {"review dialog", Queue::Next};
  // A type this client does not know is passed over, so it cannot block the entries behind it.
  return {"nothing", Queue::Next};
}

// Null when the root, its game data or the start-up payload is absent. The pointer leads into the
// root's own payload, so writes through it change the cache; don't keep it beyond the current
// entry.
AppData::Payload* Cached() {
  GameManager* root = GameManager::Instance();
  return root && root->gameData && root->gameData->appData ? &*root->gameData->appData : nullptr;
}

// A copy of a pop-up template, placed beside it (under the same canvas), with its screen.
template <class T> T* MakePopup(const engine::Ref<engine::Object>& original) {
  // The result is never null: a missing template or screen throws, and CheckOneCallback turns that
  // into a soft error.
  engine::Object* source = original.Get();
  // A missing template is the entry's failure: its hold is given back and the queue goes on.
  if (!source) throw std::runtime_error("no pop-up template in the scene");
  engine::Object& copy = engine::Scene::Current().Instantiate(*source, source->Parent());
  T* screen = copy.GetComponent<T>();
  if (!screen) throw std::runtime_error("the pop-up template carries no screen of its kind");
  copy.SetName(screen->ScreenName()); // "/Canvas/CallbacksPopupScreen": the live copy, not its hidden template
  return screen;
}

// No null check: CheckOneCallback has already returned if there is no root, so call this only from
// code that runs under it.
GameManager& Root() { return *GameManager::Instance(); }

// The tab destinations go through the bar's own click handlers and are skipped when there is no
// bar. The other destinations work on the screen stack or on a screen directly and don't need the
// bar.
void Navigate(const Callback& entry) {
  const std::string& ui = entry.data.ui;
  BackStackManager& navigation = BackStackManager::Instance();
  BottomBarMenu* bar = BottomBarMenu::Instance();
  if (ui == "messages") {
    if (bar) bar->MessageButtonClickEvent();
  } else if (ui == "events") {
    if (bar) bar->EventsButtonClickEvent();
  } else if (ui == "profile") {
    if (bar) bar->ProfileClickEvent();
  } else if (ui == "community") {
    if (bar) bar->CommunityClickEvent();
  } else if (ui == "store") {
    navigation.PushScene(StoreScreen::Instance(), true, {});
  } else if (ui == "homepage") {
    navigation.ReplaceAllScenes(HomePageCanvas::Instance(), {});
  } else if (ui == "login") {
    // The login screen gets its localizations as one parameter, a JSON text.
    navigation.ReplaceAllScenes(StartupScreen::Instance(), {engine::json::Write(entry.data.data.localizations)});
  } else if (ui == "gamesheet") {
    // A malformed id, an absent payload, an unknown story and an absent sheet all end in the same
    // log line below.
    const std::optional<int> id = WholeNumber(entry.data.id);
    const AppData::Payload* cached = Cached();
    const AppData::StoriesItem* story = id && cached ? cached->screens.stories.GetItem(*id) : nullptr;
    GameSheetListScreen* sheet = GameSheetListScreen::Instance();
    if (story && sheet)
      sheet->Load(story);
    else
      engine::Log::Info("Story coudn't be found: " + entry.data.id);
  } else if (ui == "gameplay") {
    // Only a match opens a chapter here; any other data type does nothing, without a log line.
    if (entry.data.type == "match") {
      if (const std::optional<int> id = WholeNumber(entry.data.id)) {
        const Base::ActionProfile& profile = entry.data.profile;
        // The matched profile fills the chapter's card: its name is the title, and its one picture
        // serves as both cover and thumbnail.
        StoryScreens::Get().OpenChapter({.id = *id,
                                         .title = profile.name,
                                         .coverUrl = profile.picture,
                                         .thumbnailUrl = profile.picture,
                                         .option = "MATCH"});
      } else
        engine::Log::Info("@@@ gameplay: bad id " + entry.data.id);
    }
  } else {
    engine::Log::Info("@@@@ Screen not found: " + ui);
  }
  // Runs after every destination, an unknown one included.
  if (bar) bar->UpdateBottomBar();
}

// Patches the cache section by section, then redraws the screen that shows it if that screen
// exists. A non-blank title marks a section as present in the entry: one with only a messages
// title replaces the matches and topics and leaves the homepage, stories and profile as they were.
void Refresh(const Callback& entry) {
  AppData::Payload* cached = Cached();
  if (!cached) return;
  const AppData::Screens& screens = entry.data.screens;
  if (!engine::IsBlank(screens.homepage.title)) {
    cached->screens.homepage = screens.homepage;
    if (HomePageCanvas* home = HomePageCanvas::Instance()) home->UpdateCards();
  }
  if (!engine::IsBlank(screens.messages.title)) {
    // Only the two lists are taken over; the rest of the cached messages section, its title
    // included, is kept.
    cached->screens.messages.items.matches = screens.messages.items.matches;
    cached->screens.messages.items.topics = screens.messages.items.topics;
    if (MessageScreen* messages = MessageScreen::Instance()) messages->RefreshScreen();
  }
  if (!engine::IsBlank(screens.stories.title)) {
    cached->screens.stories.categories = screens.stories.categories;
    if (EventsPageCanvas* events = EventsPageCanvas::Instance()) events->RefreshStories();
  }
  if (!engine::IsBlank(screens.profile.title)) {
    cached->screens.profile = screens.profile;
    if (ProfileScreen* profile = ProfileScreen::Instance()) profile->RefreshScreen();
  }
  // An id below 1 means that the entry brings no player. gameData can be used unchecked, since
  // Cached() found the payload through it.
  if (entry.data.user.id >= 1) {
    Root().gameData->UpdateUserStats(&entry.data.user);
    // The balance labels follow the refreshed player.
    ActionEvents::CurrencyAmountUpdated();
  }
  // Each level is optional in the entry, so all three are tested before the products are read. An
  // empty list that is present still replaces the cached one; an absent list leaves it alone.
  const auto& outOfCurrency = entry.data.config.outOfCurrency;
  if (outOfCurrency && outOfCurrency->hard_currency && outOfCurrency->hard_currency->products) {
    // The cached config may lack this block too, and it has to exist before its products are
    // assigned.
    if (!cached->config.outOfCurrency) cached->config.outOfCurrency.emplace();
    cached->config.outOfCurrency->hard_currency.products = *outOfCurrency->hard_currency->products;
  }
}

// Catches standard exceptions itself, so a failing tracker costs a log line and not a soft error.
// The calls share one try: if the first throws, the other two are skipped.
void TrackAdjust(const Callback& entry) {
  try {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    analytics.TrackAdjustEvent(entry.data.event_id, "", "", "", "");
    analytics.TrackGAEvent(entry.data.name, 0);
    analytics.TrackFirebaseEvent(entry.data.name);
  } catch (const std::exception& error) {
    engine::Log::Info(std::string("@@@ adjust: ") + error.what());
  }
}

// Runs the entry's effect. `hold` is set when the entry held the queue.
void Execute(const Callback& entry, int& hold) {
  const std::string& type = entry.type;
  const std::string& ui = entry.data.ui;
  GameManager& root = Root();
  BackStackManager& navigation = BackStackManager::Instance();
  if (type == "message") {
    // Leaves before a hold is taken, in line with the Stop plan: a hold without a pop-up would
    // have nobody to give it back.
    if (ui != "popup" && ui != "notification" && ui != "fullscreen" && ui != "panel") return;
    if (ui == "panel") {
      // The hold is taken before the copy is made and written straight to the caller's variable.
      // If MakePopup or the show call throws, CheckOneCallback still knows the number and can
      // clear it.
      hold = navigation.SetAsInsideCallbackPopup();
      if (auto* panel = MakePopup<CallbackPanelMessageScreen>(root.callbackPanelMessage)) {
        // Set before the show call, which may push the screen: from then on the pop-up may close,
        // and it can give back only a hold whose number it has.
        panel->hold = hold;
        panel->ShowMessage(entry);
      }
      return;
    }
    hold = navigation.SetAsInsideCallbackPopup();
    if (auto* popup = MakePopup<CallbacksPopupScreen>(root.callbackPopup)) {
      popup->hold = hold;
      // "panel" has returned above, so three values are left: the notification has its own call,
      // and "popup" and "fullscreen" differ only in the pop-up type.
      if (ui == "notification")
        popup->ShowNotification(entry);
      else
        popup->ShowPopup(entry, ui == "popup" ? CallbacksPopupScreen::PopupType::Message
                                              : CallbacksPopupScreen::PopupType::FullScreen);
    }
  } else if (type == "match") {
    hold = navigation.SetAsInsideCallbackPopup();
    if (auto* popup = MakePopup<CallbacksPopupScreen>(root.callbackPopup)) {
      popup->hold = hold;
      popup->ShowPopup(entry, CallbacksPopupScreen::PopupType::Match);
    }
  } else if (type == "incoming-call") {
    hold = navigation.SetAsInsideCallbackPopup();
    if (auto* call = MakePopup<PhoneCallbackScreen>(root.phoneCallbackScreen)) {
      call->hold = hold;
      call->Init(entry);
    }
  } else if (type == "bank") {
    if (ui == "offer") {
      hold = navigation.SetAsInsideCallbackPopup();
      if (auto* offer = MakePopup<StoreCallabcksScreen>(root.storeCallbackPopup)) {
        offer->hold = hold;
        // This screen gets just the content list, not the whole entry.
        offer->ShowPopup(entry.data.content);
      }
    } else if (ui != "product") {
      return;
    } else if (entry.data.content.empty()) {
      // Tested before front(), which is undefined on an empty list. The plan is Next, so the queue
      // goes on even when no modal is shown.
      engine::Log::Info("@@@ bank product: no content");
    } else if (OffersModalCanvas* modal = OffersModalCanvas::Instance()) {
      modal->ShowProduct(entry.data.content.front().product, nullptr, nullptr);
    }
  } else if (type == "ad") {
    if (ui == "interstitial") {
      MediationManager::Instance().ShowInterstitial();
    } else if (ui == "rewarded") {
      // No hold is taken here, matching the Next in PlanOf.
      if (auto* popup = MakePopup<CallbacksPopupScreen>(root.callbackPopup))
        popup->ShowPopup(entry, CallbacksPopupScreen::PopupType::RewardedVideo);
    } else {
      engine::Log::Info("@@@ Ad not found: " + ui);
    }
  } else if (type == "screen") {
    Navigate(entry);
  } else if (type == "notification") {
    // The entry's id is passed twice, as the first and as the last argument; a later
    // "notification-delete" entry names the same id to remove it.
    LocalNotificationsManager::Instance().ScheduleNotification(entry.data.id, entry.data.title, entry.data.message,
                                                               entry.data.time, entry.data.id);
  } else if (type == "notification-delete") {
    LocalNotificationsManager::Instance().UnscheduleNotification(entry.data.id);
  } else if (type == "adjust") {
    TrackAdjust(entry);
  } else if (type == "refresh") {
    Refresh(entry);
  } else if (type == "toonFX") {
    // The cast gives null for an absent component as well as for one of another kind, and the
    // burst is then skipped.
    if (auto* particles = dynamic_cast<ParticleAnimation*>(root.customParticleAnim.Get()))
      particles->Init(entry.data.image);
  } else if (type == "in-app-rating") {
    InAppReviewManager::Instance().ShowReviewDialog();
  }
}

// The layout is built once, on the template; a copy's text and button references are moved to its
// own children by CallbackScreen::RemapRefs.
template <class T> engine::Object& AddTemplate(engine::Scene& scene, engine::Object& canvas, const char* name) {
  engine::Object& object = scene.CreateObject(name, &canvas);
  CallbackScreen::BuildLayout(scene, object.AddComponent<T>());
  return object;
}

} // namespace

void CallbackDispatcher::CreateTemplates(engine::Scene& scene, engine::Object& canvas, GameManager& root) {
  root.callbackPopup = &AddTemplate<CallbacksPopupScreen>(scene, canvas, "CallbackPopupTemplate");
  root.callbackPanelMessage = &AddTemplate<CallbackPanelMessageScreen>(scene, canvas, "CallbackPanelMessageTemplate");
  root.phoneCallbackScreen = &AddTemplate<PhoneCallbackScreen>(scene, canvas, "PhoneCallbackTemplate");
  root.storeCallbackPopup = &AddTemplate<StoreCallabcksScreen>(scene, canvas, "StoreCallbackPopupTemplate");
  // Not a template: this one component is used in place for each burst, so it is stored directly
  // and never copied.
  root.customParticleAnim = &scene.CreateObject("ParticleAnimation", &canvas).AddComponent<ParticleAnimation>();
}

void CallbackDispatcher::CheckOneCallback(const Callback& entry) {
  // Without a root or a navigation stack the entry is neither run nor consumed.
  if (!GameManager::Instance() || !BackStackManager::HasInstance()) return;
  const Plan plan = PlanOf(entry);
  std::string line;
  line.reserve(64);
  line.append("callback: ").append(entry.type);
  if (!entry.data.ui.empty()) line.append(" ").append(entry.data.ui);
  // A message with ui "popup" logs "callback: message popup -> message pop-up (hold)"; a refresh
  // without a ui logs "callback: refresh -> payload refresh (next)".
  line.append(" -> ").append(plan.effect).append(" (").append(QueueWord(plan.queue)).append(")");
  engine::Log::Info(line);
  BackStackManager& navigation = BackStackManager::Instance();
  // Stays 0 unless Execute takes a hold, so 0 also tells the failure path that there is nothing to
  // clear.
  int hold = 0;
  bool failed = false;
  try {
    Execute(entry, hold);
  } catch (const std::exception& error) {
    failed = true;
    ErrorReporting::SendSoftErrorInfo("callback " + entry.type, ErrorReporting::BuildSoftError_ExceptionInfo(error));
  } catch (...) {
    // Things thrown that are not std::exception end here too, so no failure leaves the queue
    // standing.
    failed = true;
    ErrorReporting::SendSoftErrorInfo("callback " + entry.type, "unknown exception");
  }
  // A failure overrides the plan. The hold is cleared only while its number is still the current
  // one: an entry that took hold 7 clears it if holdNumber is 7, but leaves a newer hold 8 to its
  // owner.
  if (failed) {
    // The hold this entry set goes with it; the queue goes on.
    if (hold && navigation._isInsideCallbackPopup && navigation.holdNumber == hold)
      navigation._isInsideCallbackPopup = false;
    // Returns right after, or a failed Next entry would be consumed twice.
    navigation.ConsumeOneCallback();
    return;
  }
  if (plan.queue == Queue::Next) navigation.ConsumeOneCallback();
}

} // namespace fk
