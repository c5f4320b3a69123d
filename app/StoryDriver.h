#pragma once

#include <optional>

namespace fk {

// Plays the chapter title screen's part for the program: once the player is signed in, starts the story given on
// the command line through the story engine and writes what it loads into the transcript.
class StoryDriver {
public:
  explicit StoryDriver(std::optional<int> storyId) : storyId_(storyId) {}
  // Once per frame.
  void Update();

private:
  std::optional<int> storyId_;
  bool started_ = false;
};

} // namespace fk
