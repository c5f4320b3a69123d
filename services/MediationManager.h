#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Singleton.h"
#include "services/ServiceCalls.h"

namespace fk {

// The advertising mediation service: rewarded videos. Made on first use of Instance as the persistent object
// "_MediationManager". Its two notifications carry no arguments; no video service raises them yet, so a screen that
// listens only removes its handlers again. The ads SDK is a stand-in: each call is recorded in ServiceCalls under
// "MediationManager".
class MediationManager : public engine::PersistentSingleton<MediationManager> {
public:
  engine::Event<> OnRewardedVideoWatchedCompletely;
  engine::Event<> OnRewardedVideoClosed;

  // Starts the ads SDK once a player is signed in.
  void Init();

  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("MediationManager"); }
};

} // namespace fk
