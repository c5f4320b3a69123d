/*
 * Builds the pop-up once, then refills it for each match it is shown for. ShowPopup stores the
 * match, fills the picture and texts and pushes the pop-up as a modal. The button handlers later
 * read the stored match, so ShowPopup has to come before them. Each handler ends in a PopModal, at
 * once for skip and profile, after the preload for chat.
 */
#include "social/ChatNowPopup.h"

#include "core/AudioManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "social/ProfileVisitCanvas.h"
#include "story/StoryScreens.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void ChatNowPopup::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& panel = popup::AddPanel(scene, GetObject(), {900, 1100});
  engine::Object& picture = popup::Place(scene, panel, "Thumbnail", {0.5f, 1}, {0.5f, 1}, {300, 300}, {0, -210});
  thumbnail = &picture.AddComponent<engine::ui::Image>();
  thumbnail->raycastTarget = false;
  const engine::Color ink{0.13f, 0.12f, 0.16f, 1};
  // The texts are left blank here; ShowPopup fills them.
  headingText = &popup::AddLabel(popup::Place(scene, panel, "Heading", {0, 1}, {1, 1}, {-80, 90}, {0, -430}), 56);
  headingText->color = ink;
  messageText = &popup::AddLabel(popup::Place(scene, panel, "Message", {0, 1}, {1, 1}, {-80, 160}, {0, -560}), 40);
  messageText->color = ink;
  popup::AddCaptionButton(scene, panel, "ChatNowButton", "Chat now", {0, 380}, [this] { OnClick(); });
  popup::AddCaptionButton(scene, panel, "ProfileButton", "Profile", {0, 240},
                          [this] { OnViewProfileButtonClickEvent(); });
  popup::AddCaptionButton(scene, panel, "SkipButton", "Skip", {0, 100}, [this] { OnSkipClickEvent(); });
}

void ChatNowPopup::ShowPopup(const AppData::Match& match) {
  // Copied because the buttons are pressed after this call, when the caller's match may be gone.
  item = match;
  // A match without a thumb starts no download and leaves the image as it is.
  if (engine::ui::Image* picture = thumbnail.Get(); picture && !match.thumb.empty())
    AssetCache::Instance().ShowDownloadedPicture(*this, *picture, match.thumb, nullptr);
  if (engine::ui::Text* heading = headingText.Get()) heading->text = match.title;
  if (engine::ui::Text* message = messageText.Get()) message->text = match.description;
  BackStackManager::Instance().PushModal(this, {});
}

void ChatNowPopup::OnClick() {
  AudioManager::Instance().PlayButtonClickedSound();
  // The pop-up is not closed here: afterPreload pops it, so it stays up while the chapter loads.
  // The match's large picture becomes the cover and its thumb the thumbnail.
  StoryScreens::Get().OpenChapter({.id = item.match_id,
                                   .title = item.title,
                                   .coverUrl = item.picture,
                                   .coverText = item.description,
                                   .thumbnailUrl = item.thumb,
                                   .option = "MATCH",
                                   .afterPreload = [] { BackStackManager::Instance().PopModal(false); }});
}

void ChatNowPopup::OnSkipClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopModal(false);
}

void ChatNowPopup::OnViewProfileButtonClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  // The modal is popped before the page is asked to open. Without a ProfileVisitCanvas the pop-up
  // just closes.
  BackStackManager::Instance().PopModal(false);
  if (ProfileVisitCanvas* page = ProfileVisitCanvas::Instance()) page->VisitProfile(item);
}

} // namespace fk
