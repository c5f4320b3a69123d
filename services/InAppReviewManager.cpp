/*
 * Logs the review request in ServiceCalls, then forwards it to ReviewSdk::Get().
 */
#include "services/InAppReviewManager.h"

namespace fk {

void InAppReviewManager::ShowReviewDialog() {
  ServiceCalls::Instance().Record("InAppReviewManager", "ShowReviewDialog");
  ReviewSdk::Get().ShowReviewDialog();
}

} // namespace fk
