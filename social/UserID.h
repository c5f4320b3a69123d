#pragma once

#include "engine/Component.h"

namespace fk {

// A label that shows the signed-in player's id, as the boot stored it.
class UserID : public engine::Component {
public:
  // The preference that holds the player id as decimal text.
  static constexpr const char* USER_ID = "userID";

protected:
  void Start() override;
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
