/*
 * Builds and drives the card of an incoming call, a dark panel with a face and a name. Create
 * leaves it inactive; showing and hiding switch the whole object, and the hidden flag makes a
 * repeated call do nothing. The face is a cache reference kept in face_, given back when it is
 * replaced and when the card is destroyed.
 */
#include "player/GamePlayPhoneCall.h"

#include "core/AssetCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupLayout.h"

namespace fk {

GamePlayPhoneCall& GamePlayPhoneCall::Create(engine::Scene& scene, engine::Object& parent) {
  engine::Object& card = popup::Place(scene, parent, "PhoneCall", {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 1000}, {0, 200});
  auto& background = card.AddComponent<engine::ui::Image>();
  background.color = {0.08f, 0.1f, 0.16f, 0.95f};
  // Neither the panel nor the face takes pointer hits, so the card does not swallow taps.
  background.raycastTarget = false;
  auto& call = card.AddComponent<GamePlayPhoneCall>();
  engine::Object& face = popup::Place(scene, card, "CallerFace", {0.5f, 1}, {0.5f, 1}, {360, 360}, {0, -300});
  auto& faceImage = face.AddComponent<engine::ui::Image>();
  faceImage.preserveAspect = true;
  faceImage.raycastTarget = false;
  call.iconCallerFace = &faceImage;
  engine::Object& name = popup::Place(scene, card, "CallerName", {0, 0.5f}, {1, 0.5f}, {-80, 100}, {0, -60});
  call.callPersonName = &popup::AddLabel(name, 56);
  card.SetActive(false);
  return call;
}

void GamePlayPhoneCall::CustomInit() {
  hidden = true;
  GetObject().SetActive(false);
}

void GamePlayPhoneCall::ShowPhoneInAnim(bool) {
  if (!hidden) return;
  hidden = false;
  GetObject().SetActive(true);
}

void GamePlayPhoneCall::HidePhoneOutAnim() {
  if (hidden) return;
  hidden = true;
  GetObject().SetActive(false);
}

void GamePlayPhoneCall::SetCallerFace(const std::string& url) {
  engine::ui::Image* image = iconCallerFace.Get();
  if (!image) return;
  // The image lets go of the sprite before its reference goes back to the cache. With an empty url
  // the image stays without a face.
  image->loadedSprite.reset();
  AssetCache::GiveBack(face_);
  if (url.empty()) return;
  face_ = AssetCache::Instance().LoadSprite(url);
  image->loadedSprite = face_;
}

void GamePlayPhoneCall::SetCallerName(const std::string& name) {
  if (callPersonName) callPersonName->text = name;
}

void GamePlayPhoneCall::OnDestroy() { AssetCache::GiveBack(face_); }

} // namespace fk
