/*
 * Shows the locked state with a running countdown and asks the server for more profiles. ShowPopup
 * copies the state and notes the start time; Update redraws the time left from those two values
 * and sends the free request at zero. Button taps lead to the same request, directly or after a
 * video, and requestOut_ keeps it to one at a time. A good reply rebuilds the deck, hides the
 * pop-up and calls OnClose. When the view is disabled, the time left is saved to its copy and to
 * the cache.
 */
#include "social/OutOfProfilesView.h"

#include <utility>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/SocialRecords.h"
#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/json/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "social/CustomButton.h"
#include "social/HomePageCanvas.h"
#include "social/SocialReplies.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {

double Now(const engine::Component& component) { return component.GetScene().Time(); }

// The cached locked state, writable, or null when part of the path to it is missing. Callers fetch
// it afresh each time and don't keep the pointer, since a reply may replace the section.
AppData::Locked* CachedLocked() {
  GameManager* root = GameManager::Instance();
  return root && root->gameData && root->gameData->appData ? &root->gameData->appData->screens.homepage.locked
                                                           : nullptr;
}

// Continues after the inserted text, so a replacement that contains `from` isn't replaced again.
// `from` must not be empty: an empty string matches everywhere and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

} // namespace

OutOfProfilesView& OutOfProfilesView::Build(engine::Scene& scene, engine::Object& object) {
  auto& view = object.AddComponent<OutOfProfilesView>();
  engine::Object& panel = popup::AddPanel(scene, object, {900, 1300});
  engine::Object& picture = popup::Place(scene, panel, "Image", {0.5f, 1}, {0.5f, 1}, {560, 420}, {0, -280});
  auto& pictureImage = picture.AddComponent<engine::ui::Image>();
  pictureImage.preserveAspect = true;
  pictureImage.raycastTarget = false;
  view.image = &pictureImage;
  const engine::Color ink{0.13f, 0.12f, 0.16f, 1};
  view.txtTitle = &popup::AddLabel(popup::Place(scene, panel, "Title", {0, 1}, {1, 1}, {-80, 90}, {0, -560}), 56);
  view.txtTitle->color = ink;
  view.txtMessage = &popup::AddLabel(popup::Place(scene, panel, "Message", {0, 1}, {1, 1}, {-80, 140}, {0, -680}), 40);
  view.txtMessage->color = ink;
  engine::Object& buttons = popup::Place(scene, panel, "Buttons", {0.5f, 0}, {0.5f, 0}, {600, 420}, {0, 250});
  auto& stack = buttons.AddComponent<engine::ui::VerticalLayoutGroup>();
  stack.spacing = 20;
  view.buttonContainer = &buttons;
  // The template is a child of the view and not of the button container, which ShowPopup empties
  // before each fill.
  engine::Object& original = popup::Place(scene, object, "ButtonTemplate", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 120});
  CustomButton::Build(scene, original);
  original.AddComponent<engine::ui::Button>();
  original.SetActive(false);
  view.buttonTemplate = &original;
  object.SetActive(false);
  return view;
}

// Needs data to be set. It works on a copy of the message, so "{countdown}" stays in data->message
// for the next redraw.
std::string OutOfProfilesView::MessageWith(double secondsLeft) const {
  return ReplaceAll(data->message, "{countdown}", Utils::ConvertSecondsToTimeString(static_cast<float>(secondsLeft)));
}

void OutOfProfilesView::ShowPopup(const AppData::Locked* locked, std::function<void()> onClose) {
  if (!locked || engine::TrimWhiteSpace(locked->message).empty()) return;
  // From here on the view reads its own copy, which stays valid if the cached section is replaced
  // while the pop-up is open.
  data = *locked;
  OnClose = std::move(onClose);
  timerStartsAt = Now(*this);
  shownMessages_.push_back(locked->message);
  if (engine::ui::Image* picture = image.Get(); picture && !data->image.empty())
    AssetCache::Instance().ShowDownloadedPicture(*this, *picture, data->image, nullptr);
  if (engine::ui::Text* title = txtTitle.Get()) title->text = data->title;
  if (engine::ui::Text* message = txtMessage.Get()) message->text = MessageWith(data->countdown);
  engine::Object* container = buttonContainer.Get();
  engine::Object* original = buttonTemplate.Get();
  if (container) Utils::RemoveAllChildren(*container);
  if (container && original)
    for (const AppData::Action& action : data->actions) {
      engine::Object& copy = GetScene().Instantiate(*original, container);
      copy.SetName("Action" + std::to_string(container->ChildCount()));
      copy.SetActive(true);
      // The click handler takes type and label by value, because the loop's action belongs to
      // data, which a later ShowPopup overwrites.
      if (auto* custom = copy.GetComponent<CustomButton>()) custom->Customize(action);
      if (auto* button = copy.GetComponent<engine::ui::Button>())
        button->onClick.Add(*this,
                            [this, type = action.type, label = action.label] { OnDynamicButtonClick(type, label); });
    }
  // Shown last, once the texts and buttons are in place.
  GetObject().SetActive(true);
}

// The time left is computed from the start time and not counted down per frame, so data->countdown
// stays the full value while the pop-up runs. With a countdown of 10 started at 100, the text
// shows 6 at time 104, and at 110 the countdown ends.
void OutOfProfilesView::Update() {
  if (!data || data->countdown <= 0) return;
  const double elapsed = Now(*this) - timerStartsAt;
  engine::ui::Text* message = txtMessage.Get();
  if (data->countdown > elapsed) {
    if (message) message->text = MessageWith(data->countdown - elapsed);
    return;
  }
  if (message) message->text.clear();
  // Zeroing our copy makes the check at the top stop later frames, so the end is handled once. The
  // cached copy is zeroed as well if its message is the same, so that it doesn't start the old
  // countdown again.
  data->countdown = 0;
  if (AppData::Locked* cached = CachedLocked(); cached && cached->message == data->message) cached->countdown = 0;
  engine::Log::Info("@@@ out of profiles: the countdown ended");
  CallServerForProfiles("MATCH_FREE_RENEW");
}

void OutOfProfilesView::WriteBackCountdown() {
  if (!data || data->countdown <= 0) return;
  const double now = Now(*this);
  data->countdown -= static_cast<float>(now - timerStartsAt);
  // The start moves along with the shortened countdown; otherwise the same seconds would be
  // subtracted twice. A countdown of 300 started at 50 and saved at 170 becomes 180, starting at
  // 170.
  timerStartsAt = now;
  // The cached section, while it is still the one shown (a reply may have replaced it since).
  if (AppData::Locked* cached = CachedLocked();
      cached && cached->message == data->message && cached->title == data->title)
    cached->countdown = data->countdown;
}

void OutOfProfilesView::OnDisable() { WriteBackCountdown(); }

// The video's callback captures this view, so a pending video is cancelled before the view goes.
void OutOfProfilesView::OnDestroy() { video_.Cancel(); }

void OutOfProfilesView::OnDynamicButtonClick(const std::string& type, const std::string& label) {
  AudioManager::Instance().PlayButtonClickedSound();
  // One refill at a time: no second charge, no second subscription.
  if (requestOut_ || VideoPending()) return;
  // A paid action sends its label as the request's mode. Every other type goes through a rewarded
  // video.
  if (type == "paid") {
    CallServerForProfiles(label);
    return;
  }
  video_.Show(*this, [this] { HandleRewardedVideoWatched(); });
}

void OutOfProfilesView::HandleRewardedVideoWatched() { CallServerForProfiles("REWARDED_X1"); }

void OutOfProfilesView::CallServerForProfiles(const std::string& mode) {
  if (requestOut_) return;
  CSRequestHelper request;
  request.Uri = RestApi::PostAPI_MoreProfiles();
  request.Method = "POST";
  if (GameManager* root = GameManager::Instance(); root && root->gameData)
    request.Headers = root->gameData->BuildAuthDict(false);
  request.BodyString = engine::json::Write(MoreProfilesInputParams{mode});
  // Set before the call goes out, so that a callback clearing it can't be overwritten afterwards.
  // Both the reply and the failure callback clear it; without that, later refills would be
  // refused.
  requestOut_ = true;
  engine::Log::Info("@@@ out of profiles: asking for more (" + mode + ")");
  ClientServerManager::SendServerCall<MoreProfilesResponse::RootObject>(
      *this, std::move(request), [this](const MoreProfilesResponse::RootObject& reply, int) { OnReply(reply); },
      [this] { requestOut_ = false; });
}

// A reply without profiles leaves the pop-up open, and with the flag already cleared its buttons
// work again. Otherwise the deck is rebuilt before the pop-up is hidden, and OnClose runs last,
// when the new cards are in place.
void OutOfProfilesView::OnReply(const MoreProfilesResponse::RootObject& reply) {
  requestOut_ = false;
  if (!SocialReplies::ReadMoreProfilesReply(reply)) {
    engine::Log::Info("@@@ out of profiles: no profiles in the reply");
    return;
  }
  engine::Log::Info("@@@ out of profiles: " + std::to_string(reply.payload.profiles.size()) + " new profiles");
  if (HomePageCanvas* home = HomePageCanvas::Instance()) home->UpdateCards();
  GetObject().SetActive(false);
  if (OnClose) OnClose();
}

} // namespace fk
