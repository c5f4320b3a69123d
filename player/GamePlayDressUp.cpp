/*
 * Shows the picture of the worn wardrobe item on a sprite renderer on the stage and fades it in
 * and out. LoadCurrentDressing hides the renderer, asks the cache for the picture and sets the
 * avatar's place; FadeInAvatar waits for avatarLoaded before it shows the renderer. Both fades
 * drive the same colour, so each stops the one before it. The renderer may be absent, and the
 * fades then do nothing.
 */
#include "player/GamePlayDressUp.h"

#include <string>

#include "core/AssetCache.h"
#include "core/GameManager.h"
#include "economy/DressUpScreen.h"
#include "engine/BindToOwner.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"

namespace fk {

// False as long as the game manager or any part of its start-up data is still absent.
bool GamePlayDressUp::HasDressUpAvatarEnabled() const {
  GameManager* root = GameManager::Instance();
  return root && root->gameData && root->gameData->appData &&
         root->gameData->appData->config.gameplay.avatar.showAvatar;
}

void GamePlayDressUp::LoadCurrentDressing(int, bool isRoom) {
  engine::world::SpriteRenderer* renderer = avatarImageHolderOnScene.Get();
  if (renderer) renderer->SetEnabled(false);
  const DressUpScreen* dressUp = DressUpScreen::Instance();
  const DressUpItemsAllShop::Item* item = dressUp ? dressUp->GetSeletecedAvatar() : nullptr;
  if (item) {
    const std::string url = item->media.image;
    // The callback keeps its own copy of the url, as it may run after this call has returned.
    AssetCache::Instance().EnqueueOneResAndWait(
        url, url, engine::BindToOwner(*this, [this, url](bool ok) { SetSprite(url, ok); }));
  } else {
    SetSprite("", false);
  }
  avatarLoaded = true;
  if (!renderer) return;
  engine::Object& object = renderer->GetObject();
  // The avatar stands on the stage: its place is in world units.
  auto& place = engine::world::Transform::Of(object);
  // A room has a fixed place and scale; elsewhere the avatar slides from its present x to 0 in 0.1
  // s.
  if (isRoom) {
    place.localPosition = {-4.5f, -0.5f, -3};
    place.localScale = {0.85f, 0.85f, 0.85f};
  } else {
    engine::Ref<engine::world::Transform> ref(&place);
    engine::Tween::To(
        object, [ref] { return ref ? ref->localPosition.x : 0.0f; },
        [ref](float x) {
          if (ref) ref->localPosition.x = x;
        },
        0.0f, 0.1f);
  }
}

void GamePlayDressUp::SetSprite(const std::string& url, bool ok) {
  engine::world::SpriteRenderer* renderer = avatarImageHolderOnScene.Get();
  if (!renderer) return;
  // The old picture goes back before the result is looked at, so a failed load does not leave the
  // former outfit's reference held.
  AssetCache::GiveBack(renderer->sprite);
  if (!ok) return;
  renderer->sprite = AssetCache::Instance().LoadSprite(url);
  // A fade-out may have left the colour at alpha 0.
  renderer->color = {1, 1, 1, 1};
}

engine::Routine GamePlayDressUp::FadeInOnceLoaded(GamePlayDressUp* self, float seconds) {
  co_await engine::Until([self] { return self->avatarLoaded; });
  engine::world::SpriteRenderer* renderer = self->avatarImageHolderOnScene.Get();
  if (!renderer) co_return;
  renderer->SetEnabled(true);
  engine::Ref<engine::world::SpriteRenderer> ref(renderer);
  // Starts from the present colour: after a fade-out stopped at alpha 0.4 it rises from 0.4.
  self->fade_ = engine::Tween::To(
      renderer->GetObject(), [ref] { return ref ? ref->color : engine::Color{}; },
      [ref](engine::Color c) {
        if (ref) ref->color = c;
      },
      engine::Color{1, 1, 1, 1}, seconds);
}

// Stops both stages of a fade: the routine still waiting for the load and the tween already
// running. An id of 0 means that no wait is stored.
void GamePlayDressUp::StopFade() {
  if (fadeInWait_) StopRoutine(fadeInWait_);
  fadeInWait_ = 0;
  fade_.Kill();
  fade_ = {};
}

void GamePlayDressUp::FadeInAvatar(float seconds) {
  if (!avatarImageHolderOnScene) return;
  StopFade();
  fadeInWait_ = StartRoutine(FadeInOnceLoaded(this, seconds));
}

void GamePlayDressUp::FadeOutAvatar(float seconds) {
  engine::world::SpriteRenderer* renderer = avatarImageHolderOnScene.Get();
  if (!renderer) return;
  StopFade();
  engine::Ref<engine::world::SpriteRenderer> ref(renderer);
  fade_ = engine::Tween::To(
              renderer->GetObject(), [ref] { return ref ? ref->color : engine::Color{}; },
              [ref](engine::Color c) {
                if (ref) ref->color = c;
              },
              engine::Color{1, 1, 1, 0}, seconds)
              .OnComplete([ref] {
                if (ref) ref->SetEnabled(false);
              });
}

void GamePlayDressUp::OnDestroy() {
  if (engine::world::SpriteRenderer* renderer = avatarImageHolderOnScene.Get()) AssetCache::GiveBack(renderer->sprite);
}

} // namespace fk
