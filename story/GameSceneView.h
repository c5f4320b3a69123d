#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Vector.h"
#include "engine/world/Camera.h"
#include "story/AbsGameSceneView.h"
#include "story/GameSceneNPC.h"
#include "story/GameSceneViewState.h"

namespace engine::world {
class SpriteRenderer;
}
namespace engine::skeleton {
class SkeletonAnimation;
}

namespace fk {

// The stage behind both play screens: a camera with its image effects, the background and a blurred copy of it, a
// fade sprite, two overlays, and up to ten characters. It keeps what it showed and what the step asks for in two
// snapshots; the transition between them runs on delayed calls, routines and tweens, and Anim_ApplyNewSceneView
// says at once how long it takes.
class GameSceneView : public AbsGameSceneView {
public:
  static constexpr float TIME_OLD_BACKGROUND_FADEOUT_TIME = 0.5f;
  static constexpr float TIME_NEW_BACKGROUND_FADEIN_TIME = 0.5f;
  static constexpr float ON_PLAN_CHANGE_CHARACTERS_MOVE_TIME = 1.0f;
  static constexpr float ON_PLAN_CHARACTER_FOCUS_Z_ORDER_TRANSITION = 0.5f;
  static constexpr float SCALE_CHARACTERS_FACTOR = 0.765f;
  static constexpr float ANIM_TIME_CHARACTER_FADE_IN = 1.0f;
  static constexpr float ANIM_TIME_CHARACTER_FADE_OUT = 0.3f;
  static constexpr float ANIM_TIME_CHARACTER_MOVE_IN = 1.0f;
  static constexpr float ANIM_TIME_ZOOM_IN = 0.7f;
  static constexpr int MAX_CHARACTERS = GameSceneViewState::MAX_CHARACTERS;
  static constexpr float STATIC_CHARACTER_BASE_SCALE = 0.77f;
  static constexpr float ANIMATION_CHARACTER_BASE_SCALE = 0.58f;
  static constexpr float CAMERA_ORTHO_SIZE = 4.8f;

  // Draw orders of the stage's layers.
  static constexpr int kOrderBackground = -20, kOrderBlurred = -19, kOrderFade = -10, kOrderPicture = 0,
                       kOrderSkeleton = 10, kOrderBlood = 30, kOrderBrokenGlass = 31;
  // The overlays' pictures in the app package.
  static constexpr const char* kBloodPicture = "GamePlay/blood";
  static constexpr const char* kBrokenGlassPicture = "GamePlay/brokenglass";

  // ---- the scene's parts ----
  engine::Ref<engine::world::Camera> camera;
  engine::Ref<engine::Object> imgBackground, imgBackgroundBlurred;
  engine::Ref<engine::world::SpriteRenderer> sprBackground, sprBackgroundBlurred;
  engine::Ref<engine::world::SpriteRenderer> spFadeInOutTransition;
  engine::Ref<engine::world::SpriteRenderer> sprBlood, sprBrokenGlass;
  engine::Ref<engine::Object> imgCharacterToInstantiate;
  engine::Ref<engine::Object> charactersPanel;
  std::array<engine::Ref<engine::Object>, 2> characterDistance;

  // ---- state ----
  GameSceneViewState currState, prevState;
  std::vector<std::unique_ptr<GameSceneNPC>> npcArr;
  float distanceBetweenCharacters = 0;
  engine::Vec3 baseAnimScale{ANIMATION_CHARACTER_BASE_SCALE, ANIMATION_CHARACTER_BASE_SCALE, 1};
  bool wasBaseInit = false;
  float cameraZoomSpeed = 0.7f;
  std::array<engine::Vec3, MAX_CHARACTERS> drunkCharacterLocation{};
  engine::Ref<engine::skeleton::SkeletonAnimation> currentSpeakAnimCharacter;
  int resWidth = 0, resHeight = 0;
  // What the last Anim_ApplyNewSceneView returned, and how many it has played.
  float lastTransitionSeconds = 0;
  int transitionsPlayed = 0;
  bool isLandscapeMode = false;

  // The stage under parent as the play screens use it: camera, layers, template, markers, weather (all hidden).
  static GameSceneView& Create(engine::Scene& scene, engine::Object* parent);

  // The character scale factor of the story engine; 1 without an engine or a usable value.
  float NpcScaleFactor() const;
  // The creation height's base: the start-up payload's npcPositionY, else the template's world y.
  float NpcPositionY() const;

  // ---- life cycle ----
  void EnableDisable(bool v) override;
  void CustomInit() override;
  void SetDefaultBackgroundColor(engine::Color c) override;
  void CustomDone() override;
  void HideAllCharacters() override;

  // ---- one step ----
  void StartAdding() override;
  void SetCameraAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) override;
  void SetActorAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) override;
  void SetBackgroundParallaxType(int type) override;
  void SetBackground(SpritePtr sprite) override;
  void SetNumberOfCharacters(int n) override;
  void AddCharacter(const std::string& characterName, int npcId, SpritePtr sprite, bool isAnim,
                    const std::string& animationName, std::shared_ptr<const GameContent::Asset1> asset) override;
  void SetHideCharacter(const std::string& name) override;
  void SetFocusOn(const std::string& name) override;
  void ForceNoCharacters() override;
  bool HasBackgroundTransition() const override;
  float Anim_ClosePrevCharacters() override;
  float Anim_ClosePrevCharactersOnBackgroundChange() override;
  void FinishedAddingCharacters() override;
  void SetFilter_Black(bool v) override { currState.filterBlack = v; }
  void SetFilter_Grayscale(bool v) override { currState.filterBlackAndWhite = v; }
  void SetFilter_Blood(bool v) override { currState.filterBlood = v; }
  void SetFilter_BrokenGlass(bool v) override { currState.filterBrokenGlass = v; }
  void SetFilter_Flashback(bool v) override { currState.filterFlashback = v; }
  void SetFilter_Blur(bool v) override { currState.filterBlur = v; }
  void SetFilter_Trauma(bool v) override { currState.filterTrauma = v; }
  void SetFilter_Drunk(bool v) override { currState.filterDrunk = v; }
  void SetFilter_Thought(bool v) override { currState.filterThought = v; }
  float Anim_ApplyNewSceneView() override;
  void SetZoomInCharacter(const std::string& name) override;
  void SetFace(const std::string& face) override { currState.face = face; }
  void StopSpeakAnimation() override;
  void CameraZoomIn() override;
  void CameraZoomOut() override;

  // ---- queries ----
  static int FindCharacterIdByName(const GameSceneViewState& state, const std::string& name);
  GameSceneNPC* GetVisibleNpc(int n) const;
  int GetNumberOfVisibleCharacters() const;
  GameSceneNPC* Npc(int slot) const;

  // ---- the transition's parts ----
  float Anim_CloseOldBackground();
  void FadeToBlack();
  void FadeFromBlack();
  void Anim_OpenNewBackground();
  void RecenterBackground();
  void Anim_SceneAnimNew();
  void DuplicateStaticCharacterToFadeOutPreviousSprite(int slot, bool parentIsPanel, int newSortingOrder);

  // ---- filters and camera effects ----
  void ResetSceneFilters();
  float Anim_CloseSceneFilters();
  void Anim_StartSceneFilters();
  float BlurIn();
  float BlurOut();
  void HideBlurredBack();
  void TraumaEffect();
  void CancelTraumaEffect();
  void InitDrunkEffect();
  void DrunkEffect();
  void CancelDrunkEffect();
  void Prepare_CameraAnimEffects();
  engine::Routine Anim_StartCameraAnimEffects(float fWait);

  // ---- actor effects ----
  // Starts the speaker's actor effects, once per step.
  void GoWithActorAnimEffects();
  engine::Routine Anim_StartNPCAnimEffects(int npcIndex);

  // The image effects' colour-curve sets: 0 the flashback's, 1 the blood's.
  static constexpr std::size_t kCurvesFlashback = 0, kCurvesBlood = 1;
  static engine::world::ImageEffects::ColorCurves ColorCurvesFlashback();
  static engine::world::ImageEffects::ColorCurves ColorCurvesBlood();

protected:
  void Update() override;
  void OnDestroy() override;

private:
  static bool AnimationsEnabled();
  // The screen size changed: kept, and the background re-centred when it became landscape.
  void CheckScreenSize();
  void SetBackgroundPosition(float x, float y);
  void TweenBackgroundLocal(engine::Vec2 background, engine::Vec2 blurred, float seconds);
  void TweenCameraSize(float to, float seconds, std::function<void()> done);
  void GiveBackBackgrounds();
  void RepeatInvoke(const char* name, float seconds, void (GameSceneView::*fn)());
  void EnableOverlay(engine::world::SpriteRenderer* overlay, bool on, const char* picture);

  // The background the stage holds a reference of, and old ones whose reference goes back once they have faded.
  SpritePtr heldBackground_;
  std::vector<SpritePtr> backgroundsToGiveBack_;
  TweenGroup backgroundMotion_, blurredMotion_, blurredFade_, cameraSize_, cameraPlace_, fadeTweens_, traumaBlur_;
  // The step whose actor effects have started (they run once per step).
  unsigned long long step_ = 0, actorEffectsStep_ = ~0ull;
};

} // namespace fk
