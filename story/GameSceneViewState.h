#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "story/GamePlayScreenState.h"

namespace fk {

// What the stage shows in one step: its cast by slot, the speaker, the filters, the background, the face and the
// step's effects. The stage keeps two, the step's and the one before, and plays the change between them.
class GameSceneViewState {
public:
  static constexpr int MAX_CHARACTERS = 10;
  using SpritePtr = std::shared_ptr<engine::gfx::Sprite>;
  using Effects = GamePlayScreenState::ContentList<GameContent::CameraEffect>;

  int numberOfCharacters = 0;
  int zoomed = -1;                                // the zoomed character's slot; -1 none
  std::array<std::string, MAX_CHARACTERS> chName; // "" an empty slot or a hidden character
  std::array<SpritePtr, MAX_CHARACTERS> sp;       // picture characters' pictures
  std::string chFocus;                            // the speaker; "" none
  bool filterBlack = false, filterBlackAndWhite = false, filterBlood = false, filterBrokenGlass = false,
       filterFlashback = false, filterBlur = false, filterTrauma = false, filterDrunk = false, filterThought = false;
  bool isSceneFadeInEffect = false; // this step opened a new background
  SpritePtr spBackground;           // none: a black background
  std::string face;
  int parallaxType = 0;
  Effects cameraEffects;
  Effects npcAnimEffects;

  void Reset() { *this = GameSceneViewState{}; }
  // Every field into target; the effect lists and the sprites are shared.
  void CopyTo(GameSceneViewState& target) const { target = *this; }
  // No character stands in slot x now: out of range, beyond the cast, or an empty name.
  bool IsNpcHidden(int x) const {
    return x < 0 || x >= numberOfCharacters || x >= MAX_CHARACTERS || chName[static_cast<std::size_t>(x)].empty();
  }
  void SetNpcHidden(int x) {
    if (x != -1 && x >= 0 && x < MAX_CHARACTERS) chName[static_cast<std::size_t>(x)].clear();
  }
};

} // namespace fk
