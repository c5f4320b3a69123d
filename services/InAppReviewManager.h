#pragma once

#include <vector>

#include "engine/Singleton.h"
#include "services/ReviewSdk.h"
#include "services/ServiceCalls.h"

namespace fk {

// Asks the app store to show its rating dialog over the game. Each call is recorded in ServiceCalls under
// "InAppReviewManager" and handed to the installed ReviewSdk (the stand-in until the program installs one). Made on
// first use of Instance as the persistent object "_InAppReviewManager".
class InAppReviewManager : public engine::PersistentSingleton<InAppReviewManager> {
public:
  // Starts the store's review flow and returns at once.
  void ShowReviewDialog();

  StandInReviewSdk& StandIn() { return standIn_; }
  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("InAppReviewManager"); }

private:
  StandInReviewSdk standIn_;
};

} // namespace fk
