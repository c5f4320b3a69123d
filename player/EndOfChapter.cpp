/*
 * Saves the progress at a chapter's end, hands the server's reply on and can show an end panel
 * with a reward amount. Create builds the panel under a holder and wires its buttons. SaveGame and
 * OnGamePlayChapterEnded both save through GameDataWrapper, but only the second passes a function
 * that keeps the reply. EnableObj takes the reward from that kept reply and not from its own
 * arguments, so passResultOnSave has to run before it for a reward to show.
 */
#include "player/EndOfChapter.h"

#include <string>
#include <utility>

#include "core/ActionEvents.h"
#include "core/Asset.h"
#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "engine/BindToOwner.h"
#include "engine/Color.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayScreenParts.h"
#include "social/EventsPageCanvas.h"
#include "story/GameDataWrapper.h"
#include "ui/BackStackManager.h"

namespace fk {

using engine::Object;

EndOfChapter& EndOfChapter::Create(engine::Scene& scene, Object& holder) {
  // The button lambdas below capture this reference by reference, which binds them to the
  // component and not to a local of Create, so they stay valid after it returns as long as the
  // component lives.
  auto& end = holder.AddComponent<EndOfChapter>();
  Object& background = popup::Fill(scene, holder, "Background");
  auto& image = background.AddComponent<engine::ui::Image>();
  image.preserveAspect = true;
  image.color = engine::Color{0, 0, 0, 1};
  end.backgroundImg = &image;
  end.txtVideoReward = &playscreen::AddText(scene, holder, "RewardText", 64, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 120},
                                            {0, 120}, engine::ui::TextAnchor::MiddleCenter);
  end.btnVideoReward = &playscreen::AddButton(scene, holder, "DoubleBonusButton", {0.5f, 0.5f}, {700, 150}, {0, -80},
                                              "Double it", [&end] { end.OnDoubleBonusClick(); })
                            .GetObject();
  playscreen::AddButton(scene, holder, "HomeButton", {0.5f, 0.5f}, {700, 150}, {0, -280}, "Home",
                        [&end] { end.OnHomeClick(); });
  return end;
}

// The component sits on the holder itself, so this hides the whole panel until EnableObj or
// EnableDisable shows it.
void EndOfChapter::OnCreated() { GetObject().SetActive(false); }

// The background's picture was taken from the cache by SetBackgroundImage and is returned here,
// unless the image is already gone.
void EndOfChapter::OnDestroy() {
  if (engine::ui::Image* image = backgroundImg.Get()) AssetCache::GiveBack(image->loadedSprite);
}

void EndOfChapter::EnableDisable(bool value) { GetObject().SetActive(value); }

// Unlike OnGamePlayChapterEnded, this save passes no function to keep the reply. A panel shown
// through enablePanel therefore uses whatever an earlier passResultOnSave left, or the default
// amount.
void EndOfChapter::SaveGame(SavedCallback onSaved, bool enablePanel) {
  GameDataWrapper::Instance().SaveCurrentStateOnServer(
      true,
      engine::BindToOwner(*this,
                          [this, self = engine::Ref<EndOfChapter>(this), onSaved = std::move(onSaved),
                           enablePanel](const SaveGameStateResponse::Payload& payload, const std::string& gameType) {
                            // The screen may close its chapter, or itself, in onSaved: what follows uses its own
                            // copies, and the panel only a component still there.
                            const SaveGameStateResponse::Payload saved = payload;
                            const std::string type = gameType;
                            if (onSaved) onSaved(saved);
                            // An empty list is not copied, so a reply without categories cannot
                            // wipe the stories already held.
                            if (type == "EVENT" && !saved.screens.stories.categories.empty()) {
                              GameManager* root = GameManager::Instance();
                              if (root && root->gameData && root->gameData->appData) {
                                // The stored list is replaced before the refresh, so that the page
                                // finds the new one. If the events page does not exist, only the
                                // stored data changes.
                                root->gameData->appData->screens.stories.categories = saved.screens.stories.categories;
                                if (EventsPageCanvas* events = EventsPageCanvas::Instance()) events->RefreshStories();
                              }
                            }
                            if (enablePanel && self) EnableObj(saved, type);
                          }),
      nullptr);
}

// The result carries no information: it is 0 here and also where the component is gone, because
// the pass function has to return an int.
int EndOfChapter::passResultOnSave(const SaveGameStateResponse::Payload& payload, bool isChapterEndRewardAvail) {
  saveGameData = payload;
  IsChapterEndRewardAvailable = isChapterEndRewardAvail;
  return 0;
}

void EndOfChapter::OnGamePlayChapterEnded() {
  GameDataWrapper::Instance().SaveCurrentStateOnServer(
      true,
      engine::BindToOwner(*this, [this](const SaveGameStateResponse::Payload& payload,
                                        const std::string& gameType) { EnableObj(payload, gameType); }),
      [self = engine::Ref<EndOfChapter>(this)](const SaveGameStateResponse::Payload& payload, bool available) {
        return self ? self->passResultOnSave(payload, available) : 0;
      });
}

void EndOfChapter::OnGamePlayChapterEnded_DontSaveAgain(const SaveGameStateResponse::Payload& payload,
                                                        const std::string& gameType) {
  EnableObj(payload, gameType);
}

// Uses up the kept reward and shows the panel in every case. Without a reward the label reads "2";
// with an activated first gift it reads double the credited amount, so 25 gives "50". Later gifts
// in the list are not looked at.
void EndOfChapter::EnableObj(const SaveGameStateResponse::Payload&, const std::string&) {
  engine::ui::Text* text = txtVideoReward.Get();
  if (!IsChapterEndRewardAvailable) {
    if (text) text->text = "2";
  } else {
    // Cleared at once, so a reward counts for one showing and the next one falls back to the
    // default unless a new reply is kept.
    IsChapterEndRewardAvailable = false;
    const SaveGameStateResponse::Data* data = saveGameData ? &saveGameData->data : nullptr;
    if (data && !data->gift_actived.empty() && data->gift_actived.front().activated) {
      GameManager* root = GameManager::Instance();
      // The user's new figures go in before the currency event, so that its listeners can read the
      // updated amounts.
      if (data->user && root && root->gameData) root->gameData->UpdateUserStats(&*data->user);
      ActionEvents::CurrencyAmountUpdated();
      if (text) text->text = std::to_string(2 * data->gift_actived.front().credited.amount);
    }
  }
  GetObject().SetActive(true);
}

void EndOfChapter::SetBackgroundImage(const std::string& imgURL) {
  engine::ui::Image* image = backgroundImg.Get();
  if (!image) return;
  // Numbers the requests so that only the latest may change the image. If picture 1 arrives after
  // picture 2 was asked for, 1 no longer equals the counter and it is dropped. An empty address
  // raises the counter too, so a download still running cannot bring its picture back.
  const int request = ++backgroundRequest_;
  engine::Tween::Kill(image->GetObject()); // an earlier picture's fade
  // The colour tints the picture: black hides it, and the fade to white later brings out its own
  // colours.
  image->color = engine::Color{0, 0, 0, 1};
  if (imgURL.empty()) {
    AssetCache::GiveBack(image->loadedSprite);
    image->sprite.clear();
    return;
  }
  AssetCache::Instance().EnqueueOneResAndWait(
      imgURL, imgURL,
      engine::BindToOwner(*this,
                          [this, target = engine::Ref<engine::ui::Image>(image), imgURL, request](bool ok) {
                            engine::ui::Image* shown = target.Get();
                            if (!ok || !shown || request != backgroundRequest_) return;
                            // The old picture is returned only once the new one has been
                            // downloaded; until then it stays in place under the black tint.
                            AssetCache::GiveBack(shown->loadedSprite);
                            if (!AssetCache::Instance().LoadSpriteIntoImage(shown, imgURL, nullptr, false)) return;
                            // The fade outlasts this callback, so its functions hold a checked
                            // reference and do nothing to an image destroyed meanwhile.
                            engine::Ref<engine::ui::Image> ref(shown);
                            engine::Tween::To(
                                shown->GetObject(), [ref] { return ref ? ref->color : engine::Color{}; },
                                [ref](engine::Color c) {
                                  if (ref) ref->color = c;
                                },
                                engine::Color{1, 1, 1, 1}, 0.4f);
                          }),
      Asset::kNeverExpires, "M");
}

void EndOfChapter::OnHomeClick() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopScene();
}

} // namespace fk
