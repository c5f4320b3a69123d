#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace fk {

// Writes what the home page does into the program's transcript: each change of the deck ("deck: N cards, top ID"),
// each swipe, and what a swipe's reply changed (the player's diamonds, the profile counters, the matches, the
// out-of-profiles pop-up).
class HomeTranscript : public engine::Component {
protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void Say(const std::string& line);
  void SayCounters();

  int cards_ = -1, index_ = -1, topId_ = 0;
  int diamonds_ = -1;
  int matches_ = -1;
  std::size_t popups_ = 0;
  bool swipeWatched_ = false;
  engine::ListenerId currency_ = 0, counters_ = 0;
};

} // namespace fk
