// The stage's snapshot of a step.
#include <gtest/gtest.h>

#include "story/GameSceneViewState.h"

namespace fk {
namespace {

TEST(GameSceneViewState, ResetEmptiesEverythingAndACopyKeepsItsOwnSlots) {
  GameSceneViewState state;
  state.numberOfCharacters = 2;
  state.zoomed = 1;
  state.chName[0] = "Anna";
  state.chName[1] = "Elias";
  state.sp[0] = std::make_shared<engine::gfx::Sprite>();
  state.chFocus = "Anna";
  state.filterBlur = state.filterDrunk = true;
  state.spBackground = std::make_shared<engine::gfx::Sprite>();
  state.face = "love";
  state.cameraEffects = std::make_shared<const std::vector<GameContent::CameraEffect>>(1);

  // CopyTo copies the name slots by value but the sprite and effect pointers as pointers, so
  // renaming slot 1 in the source leaves "Elias" in the copy while both states point at the same
  // picture.
  GameSceneViewState copy;
  state.CopyTo(copy);
  state.chName[1] = "Iris"; // the copy's slots are its own
  EXPECT_EQ(copy.chName[1], "Elias");
  EXPECT_EQ(copy.sp[0], state.sp[0]); // pictures and effect lists shared
  EXPECT_EQ(copy.cameraEffects, state.cameraEffects);
  EXPECT_TRUE(copy.filterDrunk);

  state.Reset();
  EXPECT_EQ(state.numberOfCharacters, 0);
  // No zoom is -1 and not 0, because 0 is a real slot.
  EXPECT_EQ(state.zoomed, -1);
  EXPECT_EQ(state.chName[0], "");
  EXPECT_EQ(state.sp[0], nullptr);
  EXPECT_EQ(state.chFocus, "");
  EXPECT_FALSE(state.filterBlur || state.filterDrunk);
  EXPECT_EQ(state.spBackground, nullptr);
  EXPECT_EQ(state.face, "");
  EXPECT_EQ(state.cameraEffects, nullptr);
  EXPECT_EQ(copy.chName[0], "Anna"); // the copy untouched
}

TEST(GameSceneViewState, ASlotIsHiddenOutOfRangeBeyondTheCastOrWithoutAName) {
  GameSceneViewState state;
  state.numberOfCharacters = 3;
  state.chName = {"Anna", "", "Elias", "Iris"};
  const struct {
    int slot;
    bool hidden;
  } cases[] = {{-1, true}, {0, false}, {1, true}, {2, false}, {3, true}, {10, true}, {99, true}};
  // Three slots are in use and four are named: slot 1 is inside the cast but nameless, and slot 3
  // is named "Iris" but lies beyond the cast, so both count as hidden. Slots -1, 10 and 99 must be
  // answered without reading the name array.
  for (const auto& c : cases) EXPECT_EQ(state.IsNpcHidden(c.slot), c.hidden) << c.slot;
  state.SetNpcHidden(2);
  state.SetNpcHidden(-1); // no slot: nothing
  state.SetNpcHidden(10);
  EXPECT_TRUE(state.IsNpcHidden(2));
  EXPECT_EQ(state.chName[0], "Anna");
}

} // namespace
} // namespace fk
