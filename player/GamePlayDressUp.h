#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine::world {
class SpriteRenderer;
}

namespace fk {

// The player's own avatar on the stage while the player speaks or thinks: the picture of the wardrobe item worn,
// when the start-up payload switches the feature on. It tells the play screens when it takes the stage (then the
// step's characters are not placed). The in-story avatar picker is not built: no flow opens it.
class GamePlayDressUp : public engine::Component {
public:
  engine::Ref<engine::world::SpriteRenderer> avatarImageHolderOnScene; // may be absent
  bool avatarLoaded = false;

  bool HasDressUpAvatarEnabled() const;
  bool HasFullScreenAvatar() const { return avatarImageHolderOnScene.IsAlive(); }
  // Loads the worn item's picture into the renderer, hidden until faded in.
  void LoadCurrentDressing(int avatarId, bool isRoom);
  // Once the picture is loaded: shown, its colour to opaque white over `seconds`.
  void FadeInAvatar(float seconds);
  // To transparent white over `seconds`, then hidden.
  void FadeOutAvatar(float seconds);
  // Never true: the picker does not open.
  bool IsWaitingForAvatarSelection() const { return false; }

protected:
  void OnDestroy() override;

private:
  void SetSprite(const std::string& url, bool ok);
  static engine::Routine FadeInOnceLoaded(GamePlayDressUp* self, float seconds);
  // A fade still running when the next one starts would overwrite it: a fade-in left running past a quick
  // fade-out puts the colour back to opaque, a fade-out's end hides an avatar just faded in.
  void StopFade();

  engine::RoutineId fadeInWait_ = 0;
  engine::TweenHandle fade_;
};

} // namespace fk
