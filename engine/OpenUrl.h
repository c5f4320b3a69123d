#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Installable.h"

namespace engine {

// Opens a link in the platform's browser or store app. Only http:// and
// https:// links with a host and market:// links with something after the
// scheme are opened (schemes in any case); anything else, and any link with a
// space or a control character in it, is refused with a warning that names
// its scheme only. True when the link was handed to the platform.
bool OpenUrl(std::string_view url);

// Where OpenUrl hands the links it allows. Until a platform installs its own,
// the headless one answers.
class UrlOpener : public Installable<UrlOpener> {
public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;

  static UrlOpener& Fallback();
};

// The headless opener (there is no browser to start): it writes one transcript
// line per link and keeps the links for a test to read.
class HeadlessUrlOpener : public UrlOpener {
public:
  void Open(const std::string& url) override;

  const std::vector<std::string>& Opened() const { return opened_; }
  void Clear() { opened_.clear(); }

private:
  std::vector<std::string> opened_;
};

} // namespace engine
