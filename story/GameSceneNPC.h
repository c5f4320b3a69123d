#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/Vector.h"
#include "engine/gfx/Sprite.h"
#include "story/GameContent.h"

namespace engine::world {
class SpriteRenderer;
}
namespace engine::skeleton {
class SkeletonAnimation;
}

namespace fk {

class GameSceneView;

// Tweens started for one purpose on an object, so that they can be stopped without stopping the object's others
// (a slide is stopped by a move, the fade that runs beside it is not).
class TweenGroup {
public:
  void Add(engine::TweenHandle handle);
  void Kill(bool complete = false);
  bool AnyActive() const;

private:
  std::vector<engine::TweenHandle> handles_;
};

// One character on the stage, in one of its slots: a picture character shown by a sprite renderer on a copy of the
// stage's template, or a skeletal character built from the actor's three files. The stage keeps one per slot and
// re-initialises it for whoever stands there at each step.
class GameSceneNPC {
public:
  using SpritePtr = std::shared_ptr<engine::gfx::Sprite>;

  static constexpr float ANIM_CHARACTER_PIVOT_Y_ADJUST = -5.0f;
  static constexpr int ANIM_ACTION_MOVE = 1;
  static constexpr int ANIM_ACTION_APPEAR = 2;
  static constexpr int ANIM_ACTION_DISAPPEAR = 3;

  // A from or to of the direction table; none: the character starts where it is, or does not move.
  using Point = std::optional<engine::Vec2>;

  bool isAnim = false;
  SpritePtr sp;              // the picture handed in for the step
  std::string animationName; // the line's emotion; stored only
  std::string chName;
  int npc_id = 0;
  engine::Ref<engine::Object> imgCharacter;
  engine::Ref<engine::world::SpriteRenderer> spRenderer;
  engine::Ref<engine::skeleton::SkeletonAnimation> animCharacter;
  std::shared_ptr<const GameContent::Asset1> animAsset;
  engine::Vec3 baseLocCharacter{0, 0, 0};
  float baseLocAnimCharacter_y = ANIM_CHARACTER_PIVOT_Y_ADJUST;
  engine::Vec3 baseScale{1, 1, 1};
  GameSceneView* gameSceneView = nullptr;
  bool isRoomGamePlay = false;
  // Faded out by this step's closing: the character pass treats it as entering (its pictures were given back).
  bool fadedOutThisStep = false;

  GameSceneNPC(GameSceneView& stage, SpritePtr sprite, std::string characterName, int npcId, bool anim,
               std::string animation, std::shared_ptr<const GameContent::Asset1> asset);
  ~GameSceneNPC();
  GameSceneNPC(const GameSceneNPC&) = delete;
  GameSceneNPC& operator=(const GameSceneNPC&) = delete;

  void Reinit(SpritePtr sprite, std::string characterName, int npcId, bool anim, std::string animation,
              std::shared_ptr<const GameContent::Asset1> asset);
  // Places the character x = fPosition spacings from the centre; gameplayUI is "room" or "default".
  void Init(float fPosition, const std::string& gameplayUI);

  // Shows the step's picture, whose reference it takes over: the same picture again gives the extra one back, another
  // one gives back the old one's.
  void SetRendererSprite(SpritePtr sprite);
  SpritePtr GetRendererSprite() const;
  // Builds the skeleton from the actor's files when there is none; a failure is reported and leaves none.
  void SetAnimatedCharacter();
  // The skeleton plays name, looping; the skeleton, or null without one.
  engine::skeleton::SkeletonAnimation* SetAnimationName(const std::string& name);
  bool IsSpriteHidden() const;

  void StartFadeInAnim();
  // Fades the character out; returns max(t, the fade's seconds) for a picture, t for a skeleton.
  float AnimNPC_FadeOut1(float t);
  // The picture object goes (its picture given back) and so does the skeleton.
  void HideCharacterAndDestroy();

  void ZoomInStaticChar();
  void ZoomInStaticImmediately();
  float ZoomOut();

  // The direction table: (from, to) of a direction for an action; a skeleton's points lie 5 units lower.
  std::pair<Point, Point> TranslateAnimDirection(const std::string& direction, int action) const;
  void AnimNPC_Move(const std::string& direction, float speed, int action);
  void AnimNPC_Appear(const std::string& direction, float speed);
  void AnimNPC_Disappear(const std::string& direction, float speed);
  void AnimNPC_Zoom(const std::optional<GameContent::CameraEffectParams>& params, float speed);

  // The picture's scale: f x 0.765 x 1500 / the texture's height, or f x 0.765 without a texture.
  float PictureScale() const;
  // The object that moves: the skeleton's for a skeletal character, else the picture object; null for none.
  engine::Object* MovingObject() const;

private:
  void SetAlpha(float a);
  float Alpha() const;
  void TweenAlpha(float to, float seconds, TweenGroup& group);
  void ZoomInPose(float seconds);

  // The picture on the renderer carries a reference this character gives back when it lets the picture go.
  bool holdsPicture_ = false;
  // A picture faded out, whose reference goes back when the fade ends or the character goes.
  std::shared_ptr<SpritePtr> fadingPicture_ = std::make_shared<SpritePtr>();
  TweenGroup motion_;      // slides, moves and zooms of the character
  TweenGroup pictureFade_; // the picture's colour
  TweenGroup skeletonFade_;
};

} // namespace fk
