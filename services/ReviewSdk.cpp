#include "services/ReviewSdk.h"

#include "services/InAppReviewManager.h"

namespace fk {

ReviewSdk& ReviewSdk::Fallback() { return InAppReviewManager::Instance().StandIn(); }

void StandInReviewSdk::ShowReviewDialog() { Called("ShowReviewDialog"); }

} // namespace fk
