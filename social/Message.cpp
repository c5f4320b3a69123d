/*
 * Fills one conversation row from a topic and routes its taps to the chapter or the character's
 * page. MessageScreen makes a hidden template with Build, clones it for each topic and calls
 * Initialize on the clone, which stores the topic, sets the texts and requests the thumbnail. The
 * click handlers later read that stored topic. Uninitialize has to run before a row is removed,
 * because the row holds a reference to a cached sprite.
 */
#include "social/Message.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "engine/RefRemap.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/ProfileThumb.h"
#include "social/ProfileVisitCanvas.h"
#include "story/StoryScreens.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {
// Barely darker than the pure white of a read row: 250 / 255 is about 0.98.
const engine::Color kUnread{250 / 255.0f, 250 / 255.0f, 250 / 255.0f, 1};
} // namespace

Message& Message::Build(engine::Scene& scene, engine::Object& object) {
  auto& row = object.AddComponent<Message>();
  row.unreadBg = &object.AddComponent<engine::ui::Image>();
  row.rowButton = &object.AddComponent<engine::ui::Button>();
  engine::Object& picture = popup::Place(scene, object, "Picture", {0, 0.5f}, {0, 0.5f}, {130, 130}, {95, 0});
  row.profilePicture = &picture.AddComponent<engine::ui::Image>();
  row.profileButton = &picture.AddComponent<engine::ui::Button>();
  engine::Object& dot = popup::Place(scene, object, "Online", {0, 0.5f}, {0, 0.5f}, {26, 26}, {145, -45});
  row.onlineStatus = &dot.AddComponent<engine::ui::Image>();
  // The dot overlaps the picture's button and must not take its taps.
  row.onlineStatus->raycastTarget = false;
  const engine::Color ink{0.13f, 0.12f, 0.16f, 1};
  row.nameText = &popup::AddLabel(popup::Place(scene, object, "Name", {0, 0.5f}, {1, 1}, {-220, 0}, {100, 0}), 40);
  row.nameText->color = ink;
  row.messageText =
      &popup::AddLabel(popup::Place(scene, object, "Message", {0, 0}, {1, 0.5f}, {-220, 0}, {100, 0}), 32);
  row.messageText->color = ink;
  return row;
}

// The handlers are added here and not in Build because each lambda captures its own row: a clone's
// buttons must call the clone, not the template.
void Message::Awake() {
  if (engine::ui::Button* b = rowButton.Get()) b->onClick.Add(*this, [this] { OnClick(); });
  if (engine::ui::Button* b = profileButton.Get()) b->onClick.Add(*this, [this] { OnProfileOpen(); });
}

// A clone's copied references still name the template's parts until they are remapped to its own.
// A new Ref field needs a line here too.
void Message::RemapRefs(const engine::RefRemap& remap) {
  profilePicture = remap(profilePicture);
  onlineStatus = remap(onlineStatus);
  unreadBg = remap(unreadBg);
  nameText = remap(nameText);
  messageText = remap(messageText);
  rowButton = remap(rowButton);
  profileButton = remap(profileButton);
}

void Message::Initialize(const AppData::Topic& topic) {
  item = topic;
  if (engine::ui::Text* name = nameText.Get()) name->text = topic.title;
  std::string text = topic.message;
  const GameManager* root = GameManager::Instance();
  // Empty when a link to the user record is null; the placeholder is then cut out of the text.
  const std::string username = root && root->gameData && root->gameData->appData && root->gameData->appData->user
                                   ? root->gameData->appData->user->username
                                   : "";
  // 10 is the length of "[username]". The search resumes after the inserted name, so a name
  // containing the placeholder can't loop forever. With "Ann", "Hi [username]!" matches at 3 and
  // the search goes on from 6.
  for (std::size_t at = text.find("[username]"); at != std::string::npos;
       at = text.find("[username]", at + username.size()))
    text.replace(at, 10, username);
  const bool read = topic.is_read == 1;
  if (engine::ui::Text* message = messageText.Get()) {
    message->text = text;
    message->bold = !read;
  }
  if (engine::ui::Image* background = unreadBg.Get()) background->color = read ? engine::Color{1, 1, 1, 1} : kUnread;
  ShowProfileThumb(*this, profilePicture.Get(), onlineStatus.Get(), topic, picture_);
}

void Message::Uninitialize() {
  GetObject().SetActive(false);
  AssetCache::GiveBack(picture_);
}

void Message::OnClick() {
  AudioManager::Instance().PlayButtonClickedSound();
  StoryScreens::Get().OpenChapter({.id = item.match_id,
                                   .title = item.title,
                                   .coverUrl = item.picture,
                                   .thumbnailUrl = item.thumb,
                                   .option = "MATCH"});
}

void Message::OnProfileOpen() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (ProfileVisitCanvas* page = ProfileVisitCanvas::Instance()) page->VisitProfile(item);
}

void Message::OnProfileClick() { AudioManager::Instance().PlayButtonClickedSound(); }

} // namespace fk
