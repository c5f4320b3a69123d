#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/Installable.h"

namespace fk {

// How every opener outside the play screens starts a chapter through the chapter title screen: a match, a
// conversation, a server action or callback, a deep link, an event card, the story sheet.
struct ChapterOpening {
  int id = 0;        // the story, match or event id
  std::string title; // the character's name or the event's title
  // The cover the title screen downloads, with its text; none: no cover is preloaded (events).
  std::optional<std::string> coverUrl;
  std::string coverText;
  // The character's thumbnail for the title screen's and the chat screen's top bars; none: the bars are left as
  // they are (the story sheet).
  std::optional<std::string> thumbnailUrl;
  std::string option; // "MATCH" or "EVENT"
  // Runs after the cover's preload, before the top bars (a pop-up closes itself there).
  std::function<void()> afterPreload;
};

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
  // The cover preloaded, the hook, the top bars set, then the chapter title screen pushed over the top screen with
  // [id, title, "0", "", option].
  virtual void OpenChapter(const ChapterOpening& opening) = 0;

  static StoryScreens& Fallback();
};

} // namespace fk
