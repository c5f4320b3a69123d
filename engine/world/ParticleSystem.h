#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine::world {

// A stand-in for a particle effect: it keeps only whether it plays, and draws
// nothing. It plays while it is active and enabled: it starts when it becomes
// so, and stops when it stops being so. Stop halts it until Play or the next
// activation; Play on an inactive one does nothing (it starts when activated).
class ParticleSystem : public Component {
public:
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Starts so far: each change from stopped to playing counts one.
  int PlayCount() const { return playCount_; }

protected:
  // A copy starts stopped, with no starts of its own: it plays when it is enabled.
  std::unique_ptr<Component> Clone() const override {
    auto copy = CloneAs(*this);
    if (copy) copy->playing_ = false, copy->playCount_ = 0;
    return copy;
  }
  void OnEnable() override { Play(); }
  void OnDisable() override { Stop(); }

private:
  bool playing_ = false;
  int playCount_ = 0;
};

} // namespace engine::world
