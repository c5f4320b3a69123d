#pragma once

#include "engine/Component.h"

namespace fk {

// The offers badge: its object shows only while the offers have something free to take, as they are when the object
// starts (a gift that becomes ready later shows at the next start).
class Badge : public engine::Component {
public:
  void SetBadge();

protected:
  void Start() override;
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
