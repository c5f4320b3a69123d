#pragma once

#include <string>

#include "core/CallbackDispatch.h"

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace fk {

class GameManager;

// Executes the server commands of the callback queue, one entry at a time: pop-ups made from the root's templates
// (an entry that waits for the player holds the queue until its pop-up closes), navigation, patches of the cached
// start-up payload and platform-service calls; every other entry takes the next one at once. Each dispatch writes
// "callback: TYPE UI -> EFFECT (hold|next|stop)" to the log; a failure in an entry's effect is a soft error, gives
// back a hold that entry set, and the next entry is taken.
class CallbackDispatcher final : public CallbackDispatch {
public:
  void CheckOneCallback(const Callback& callback) override;

  // The pop-up templates under `canvas` (hidden, each carrying its screen with its layout) and the particle
  // component, set on the root.
  static void CreateTemplates(engine::Scene& scene, engine::Object& canvas, GameManager& root);
};

} // namespace fk
