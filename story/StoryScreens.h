#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/Installable.h"

namespace fk {

// What the story engine asks of the screens around a chapter: the bank and
// its out-of-currency offer, the chapter title screen, the messages list. The
// program installs the screens' side when it composes the scene; until then
// the bank offers nothing and every other request is logged and dropped.
class StoryScreens : public engine::Installable<StoryScreens> {
public:
  virtual ~StoryScreens() = default;

  // The bank's product that covers a shortfall of `cost` (null: none); the
  // pointer is into the cached start-up payload.
  virtual const AppData::Product* GetClosestProduct(int cost) = 0;
  // The out-of-currency modal with `product` (null opens nothing); `onPurchaseSuccess` runs after a purchase there.
  virtual void OfferProduct(const AppData::Product* product, std::function<void()> onPurchaseSuccess) = 0;
  // The bank in place of the top screen.
  virtual void OpenBank() = 0;
  // The chapter title screen in place of the top screen, opened with `parameters`.
  virtual void ShowChapterTitle(const std::vector<std::string>& parameters) = 0;
  // The messages list shows the matches and topics just cached.
  virtual void RefreshMessages() = 0;

  static StoryScreens& Fallback();
};

} // namespace fk
