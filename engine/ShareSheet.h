#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Installable.h"

namespace engine {

// What the system share sheet is asked to show.
struct ShareRequest {
  std::string title; // the sheet's own heading
  std::string subject;
  std::string text;
  std::filesystem::path file; // a picture to attach; empty: none
};

// The system share sheet. `done` runs once the sheet reports back, whatever
// the player did there (the platforms do not say reliably). Until a platform
// installs its own, the headless sheet answers.
class ShareSheet : public Installable<ShareSheet> {
public:
  virtual ~ShareSheet() = default;
  virtual void Open(ShareRequest request, std::function<void()> done) = 0;

  static ShareSheet& Fallback();
};

// The headless sheet: it writes one transcript line per request, keeps the
// requests for a test to read, and reports back in the next frame of the
// current scene.
class HeadlessShareSheet : public ShareSheet {
public:
  void Open(ShareRequest request, std::function<void()> done) override;

  const std::vector<ShareRequest>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }

private:
  std::vector<ShareRequest> requests_;
};

} // namespace engine
