#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace fk {

// The particle burst the server can command over any screen. Until its particle system comes it records the picture
// of each burst.
class ParticleAnimation : public engine::Component {
public:
  void Init(const std::string& imageUrl);
  const std::vector<std::string>& Bursts() const { return bursts_; }

private:
  std::vector<std::string> bursts_;
};

} // namespace fk
