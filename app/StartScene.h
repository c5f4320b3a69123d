#pragma once

namespace engine {
class Scene;
}

namespace fk {

// Builds the start scene: the application root, the loading panel, the message
// box and one object per screen (each starts hidden). The one place that knows
// every subsystem.
void ComposeStartScene(engine::Scene& scene);

} // namespace fk
