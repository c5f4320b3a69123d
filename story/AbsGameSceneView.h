#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/gfx/Sprite.h"
#include "story/AbsGameSceneWeather.h"
#include "story/GameContent.h"
#include "story/GamePlayScreenState.h"

namespace fk {

class BaseGameWrapper;

// The stage behind both play screens: background, characters, filters and camera. It works by comparison: every step
// the screens move what it shows to its previous snapshot, fill a new one through the calls below, in their order,
// and Anim_ApplyNewSceneView plays the transition between the two.
//
// Every sprite handed over carries one reference of the asset cache, taken by the screen's LoadSprite; the stage gives
// it back when it lets the sprite go.
class AbsGameSceneView : public engine::Component {
public:
  using SpritePtr = std::shared_ptr<engine::gfx::Sprite>;

  // Set by the play screens.
  BaseGameWrapper* wrapper = nullptr;
  bool isRoomGamePlay = false;
  // The weather layer the screens drive beside the stage.
  engine::Ref<AbsGameSceneWeather> gameSceneWeather;

  // ---- life cycle ----
  // Shows or hides the stage; hiding cancels its pending work.
  virtual void EnableDisable(bool v) = 0;
  // Start of a chapter on screen: no filters, no background, no characters, both snapshots empty.
  virtual void CustomInit() = 0;
  // The camera's clear colour.
  virtual void SetDefaultBackgroundColor(engine::Color c) = 0;
  // The play screen closes: backgrounds given back, characters removed, filters reset, the stage hidden.
  virtual void CustomDone() = 0;
  // Removes every character; the next step enters from nothing.
  virtual void HideAllCharacters() = 0;

  // ---- one step, in this order ----
  // What is shown becomes the previous snapshot; the step's own starts empty.
  virtual void StartAdding() = 0;
  virtual void SetCameraAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) = 0;
  virtual void SetActorAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) = 0;
  virtual void SetBackgroundParallaxType(int type) = 0;
  // None is ignored: the step keeps no background.
  virtual void SetBackground(SpritePtr sprite) = 0;
  virtual void SetNumberOfCharacters(int n) = 0;
  // Into the next slot; none for a skeletal character or a picture character without a picture.
  virtual void AddCharacter(const std::string& characterName, int npcId, SpritePtr sprite, bool isAnim,
                            const std::string& animationName, std::shared_ptr<const GameContent::Asset1> asset) = 0;
  // Clears the speaker and empties the first slot holding the name.
  virtual void SetHideCharacter(const std::string& name) = 0;
  // The speaker; empty keeps the previous step's.
  virtual void SetFocusOn(const std::string& name) = 0;
  // Phone-call and SMS steps: every slot empty, no zoom.
  virtual void ForceNoCharacters() = 0;
  // The step's background is another sprite object than the previous step's.
  virtual bool HasBackgroundTransition() const = 0;
  // Fade out the previous characters; each returns the seconds it takes.
  virtual float Anim_ClosePrevCharacters() = 0;
  virtual float Anim_ClosePrevCharactersOnBackgroundChange() = 0;
  // Removes the characters beyond the step's count and lays out the rest.
  virtual void FinishedAddingCharacters() = 0;
  virtual void SetFilter_Black(bool v) = 0;
  virtual void SetFilter_Grayscale(bool v) = 0;
  virtual void SetFilter_Blood(bool v) = 0;
  virtual void SetFilter_BrokenGlass(bool v) = 0;
  virtual void SetFilter_Flashback(bool v) = 0;
  virtual void SetFilter_Blur(bool v) = 0;
  virtual void SetFilter_Trauma(bool v) = 0;
  virtual void SetFilter_Drunk(bool v) = 0;
  virtual void SetFilter_Thought(bool v) = 0;
  // Plays the transition from the previous snapshot to the step's; returns at once the seconds it takes.
  virtual float Anim_ApplyNewSceneView() = 0;
  // After the transition has started, for a step with an incoming line.
  virtual void SetZoomInCharacter(const std::string& name) = 0;
  virtual void SetFace(const std::string& face) = 0;
  // Back from the talking animation to the still one.
  virtual void StopSpeakAnimation() = 0;
  // The camera's zoom on the speaker, asked for by the screens 1 s after a line, and back.
  virtual void CameraZoomIn() = 0;
  virtual void CameraZoomOut() = 0;
};

} // namespace fk
