/*
 * Forwards each StoryScreens call to a wrapped implementation, and for chapter titles and openings
 * appends a copy of the argument before forwarding, so the entry is already there while the
 * wrapped screens act on it.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "story/StoryScreens.h"

namespace test {

// Records the title screens the story engine opens and the chapters openers start, and hands both on.
class RecordedStoryScreens final : public fk::StoryScreens {
public:
  explicit RecordedStoryScreens(fk::StoryScreens& inner) : inner_(inner) {}
  const fk::AppData::Product* GetClosestProduct(int cost) override { return inner_.GetClosestProduct(cost); }
  void OfferProduct(const fk::AppData::Product* product, std::function<void()> onPurchaseSuccess) override {
    inner_.OfferProduct(product, std::move(onPurchaseSuccess));
  }
  void OpenBank() override { inner_.OpenBank(); }
  void ShowChapterTitle(const std::vector<std::string>& parameters) override {
    titles.push_back(parameters);
    inner_.ShowChapterTitle(parameters);
  }
  void RefreshMessages() override { inner_.RefreshMessages(); }
  void OpenChapter(const fk::ChapterOpening& opening) override {
    openings.push_back(opening);
    inner_.OpenChapter(opening);
  }

  // Both lists grow in call order and nothing here empties them, so a test that checks several
  // steps clears them in between.
  std::vector<std::vector<std::string>> titles;
  std::vector<fk::ChapterOpening> openings;

private:
  // Not owned: the wrapped screens must outlive this object.
  fk::StoryScreens& inner_;
};

} // namespace test
