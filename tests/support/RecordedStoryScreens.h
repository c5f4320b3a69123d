#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "story/StoryScreens.h"

namespace test {

// Records the title screens the story engine opens and opens them.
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

  std::vector<std::vector<std::string>> titles;

private:
  fk::StoryScreens& inner_;
};

} // namespace test
