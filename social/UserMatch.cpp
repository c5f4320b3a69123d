/*
 * Shows one match with a countdown, working on its own copy of the record. Initialize fills the
 * views and notes the scene time; Update then derives the time left from that moment, without
 * changing the stored timer. Hiding the item settles the elapsed time into both the copy and the
 * cached match, which is looked up by id.
 */
#include "social/UserMatch.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "engine/RefRemap.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/ChatNowPopup.h"
#include "social/ProfileThumb.h"
#include "ui/PopupLayout.h"

namespace fk {

UserMatch& UserMatch::Build(engine::Scene& scene, engine::Object& object) {
  auto& match = object.AddComponent<UserMatch>();
  object.AddComponent<engine::ui::Image>().color = {1, 1, 1, 0};
  match.button = &object.AddComponent<engine::ui::Button>();
  engine::Object& picture = popup::Place(scene, object, "Picture", {0.5f, 1}, {0.5f, 1}, {170, 170}, {0, -95});
  match.profilePicture = &picture.AddComponent<engine::ui::Image>();
  match.profilePicture->raycastTarget = false;
  engine::Object& dot = popup::Place(scene, object, "Online", {0.5f, 1}, {0.5f, 1}, {30, 30}, {60, -160});
  match.onlineStatus = &dot.AddComponent<engine::ui::Image>();
  match.onlineStatus->raycastTarget = false;
  match.nameText = &popup::AddLabel(popup::Place(scene, object, "Name", {0, 0}, {1, 0}, {0, 50}, {0, 70}), 34);
  match.txtTimer = &popup::AddLabel(popup::Place(scene, object, "Timer", {0, 0}, {1, 0}, {0, 40}, {0, 25}), 28);
  match.txtTimer->color = {0.95f, 0.45f, 0.6f, 1};
  return match;
}

void UserMatch::Awake() {
  if (engine::ui::Button* b = button.Get()) b->onClick.Add(*this, [this] { OnClick(); });
}

void UserMatch::RemapRefs(const engine::RefRemap& remap) {
  profilePicture = remap(profilePicture);
  onlineStatus = remap(onlineStatus);
  nameText = remap(nameText);
  txtTimer = remap(txtTimer);
  button = remap(button);
}

// Looked up afresh at each use, since the pointer leads into the list itself. Null when the game
// data is absent or the match is no longer listed; callers then update just their copy.
AppData::Match* UserMatch::Cached() const {
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->appData) return nullptr;
  for (AppData::Match& match : root->gameData->appData->screens.messages.items.matches)
    if (match.match_id == item.match_id) return &match;
  return nullptr;
}

void UserMatch::Initialize(const AppData::Match& match) {
  timerStartsAt = GetScene().Time();
  item = match;
  if (engine::ui::Text* name = nameText.Get()) name->text = match.title;
  // Cleared because Update writes nothing for a match without a timer, so an earlier countdown
  // would stay on show.
  if (engine::ui::Text* timer = txtTimer.Get()) timer->text.clear();
  ShowProfileThumb(*this, profilePicture.Get(), onlineStatus.Get(), match, picture_);
}

void UserMatch::Uninitialize() {
  GetObject().SetActive(false);
  AssetCache::GiveBack(picture_);
}

void UserMatch::Update() {
  if (item.timer <= 0) return;
  const double elapsed = GetScene().Time() - timerStartsAt;
  if (item.timer > elapsed) {
    if (engine::ui::Text* timer = txtTimer.Get())
      timer->text = Utils::ConvertSecondsToTimeString(static_cast<float>(item.timer - elapsed));
    return;
  }
  // Ran out: gone from the row, and not shown again from this cached list.
  if (AppData::Match* cached = Cached()) cached->expired = true;
  // Set before hiding, so that OnDisable returns early and does not write a spent timer back to
  // the cache.
  item.expired = true;
  GetObject().SetActive(false);
}

void UserMatch::OnDisable() {
  if (item.timer <= 0 || item.expired) return;
  const double now = GetScene().Time();
  // With 100 s left and 30 s gone, 70 is stored. The start time moves along with it; otherwise the
  // same 30 s would be taken off again next time.
  item.timer -= static_cast<float>(now - timerStartsAt);
  timerStartsAt = now;
  if (AppData::Match* cached = Cached()) cached->timer = item.timer;
}

void UserMatch::OnClick() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (ChatNowPopup* popup = ChatNowPopup::Instance()) popup->ShowPopup(item);
}

} // namespace fk
