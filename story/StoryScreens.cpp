#include "story/StoryScreens.h"

#include "engine/Log.h"

namespace fk {

namespace {

void Dropped(const char* request) {
  engine::Log::Warning(std::string("@@@ no screens installed: ") + request + " dropped");
}

class Unwired final : public StoryScreens {
public:
  const AppData::Product* GetClosestProduct(int) override { return nullptr; }
  void OfferProduct(const AppData::Product* product, std::function<void()>) override {
    // A null product is what GetClosestProduct returns here, so passing it on logs nothing. The
    // purchase callback is not run in either case.
    if (product) Dropped("OfferProduct");
  }
  void OpenBank() override { Dropped("OpenBank"); }
  void ShowChapterTitle(const std::vector<std::string>&) override { Dropped("ShowChapterTitle"); }
  void OpenChapter(const ChapterOpening&) override { Dropped("OpenChapter"); }
  void RefreshMessages() override {}
};

} // namespace

StoryScreens& StoryScreens::Fallback() {
  static Unwired unwired;
  return unwired;
}

} // namespace fk
