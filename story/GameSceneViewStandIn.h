#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "story/AbsGameSceneView.h"
#include "story/GameSceneWeatherStandIn.h"

namespace fk {

// A recording double of the stage for the tests that read what the screens ask of it: it records every call as one line
// (a sprite named by its asset cache key, "none" when there is none), keeps what the screens ask of it (the background
// and the one before, the names per slot, the speaker) and returns the seconds it is configured with.
//
// It holds the sprites the screens hand it and gives each reference back to the asset cache once, when it lets the
// sprite go: the previous background at the next step, a background or character picture replaced, characters
// removed, the stage closed or destroyed.
class GameSceneViewStandIn : public AbsGameSceneView {
public:
  static constexpr int MAX_CHARACTERS = 10;

  // "StartAdding", "SetBackground(bg.png)", "AddCharacter(Anna,0,anna.png,false)", "SetFilter_Blur(true)",
  // "Anim_ApplyNewSceneView=0.5", ... The query HasBackgroundTransition is not recorded.
  std::vector<std::string> calls;
  // What Anim_ApplyNewSceneView returns.
  float applySeconds = 0;
  // What both Anim_ClosePrevCharacters calls return.
  float closeCharactersSeconds = 0;

  // A hidden stage object under parent, with its weather stand-in on a hidden child object.
  static GameSceneViewStandIn& Create(engine::Scene& scene, engine::Object* parent);
  // The weather made by Create; null once it is gone.
  GameSceneWeatherStandIn* WeatherStandIn() const;

  const SpritePtr& Background() const { return background_; }
  const SpritePtr& PreviousBackground() const { return previousBackground_; }
  int NumberOfCharacters() const { return numberOfCharacters_; }
  // The step's character in the slot; empty when the slot is empty, hidden or beyond the count.
  const std::string& CharacterName(int slot) const;
  // The step's speaker; empty for none.
  const std::string& Focus() const { return focus_; }

  void EnableDisable(bool v) override;
  void CustomInit() override;
  void SetDefaultBackgroundColor(engine::Color c) override;
  void CustomDone() override;
  void HideAllCharacters() override;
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
  void SetFilter_Black(bool v) override;
  void SetFilter_Grayscale(bool v) override;
  void SetFilter_Blood(bool v) override;
  void SetFilter_BrokenGlass(bool v) override;
  void SetFilter_Flashback(bool v) override;
  void SetFilter_Blur(bool v) override;
  void SetFilter_Trauma(bool v) override;
  void SetFilter_Drunk(bool v) override;
  void SetFilter_Thought(bool v) override;
  float Anim_ApplyNewSceneView() override;
  void SetZoomInCharacter(const std::string& name) override;
  void SetFace(const std::string& face) override;
  void StopSpeakAnimation() override;
  void CameraZoomIn() override;
  void CameraZoomOut() override;

protected:
  void OnDestroy() override;

private:
  void Record(std::string line) { calls.push_back(std::move(line)); }
  float RecordSeconds(const char* name, float seconds);
  void RecordFlag(const char* name, bool v);
  // Gives back the pictures of the character objects from the slot on and removes those objects.
  void RemoveCharactersFrom(std::size_t slot);
  void GiveBackEverything();

  SpritePtr background_;
  SpritePtr previousBackground_;
  std::array<std::string, MAX_CHARACTERS> names_;
  int numberOfCharacters_ = 0;
  std::string focus_;
  std::string previousFocus_;
  // The picture of each character object, in slot order; none for a skeletal one. Objects stay from step to step
  // until FinishedAddingCharacters removes those beyond the count.
  std::vector<SpritePtr> characterSprites_;
};

} // namespace fk
