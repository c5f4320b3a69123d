#pragma once

#include "engine/Installable.h"
#include "services/StandInSdk.h"

namespace fk {

// The app store's in-app review flow under InAppReviewManager. The store decides whether its dialog shows; the game
// learns nothing of the answer. Until the program installs one, the current InAppReviewManager's stand-in answers.
class ReviewSdk : public engine::Installable<ReviewSdk> {
public:
  virtual ~ReviewSdk() = default;

  // Requests a review flow and launches it; returns at once.
  virtual void ShowReviewDialog() = 0;

  static ReviewSdk& Fallback();
};

// The stand-in: it logs each call and shows nothing.
class StandInReviewSdk : public ReviewSdk, public StandInSdk {
public:
  StandInReviewSdk() : StandInSdk("InAppReviewManager") {}

  void ShowReviewDialog() override;
};

} // namespace fk
