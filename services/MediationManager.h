#pragma once

#include "engine/Event.h"
#include "engine/Singleton.h"

namespace fk {

// The advertising mediation service: rewarded videos. Made on first use of Instance as the persistent object
// "_MediationManager". Its two notifications carry no arguments; no video service raises them yet, so a screen that
// listens only removes its handlers again.
class MediationManager : public engine::PersistentSingleton<MediationManager> {
public:
  engine::Event<> OnRewardedVideoWatchedCompletely;
  engine::Event<> OnRewardedVideoClosed;
};

} // namespace fk
