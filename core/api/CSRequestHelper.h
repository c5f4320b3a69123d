#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fk {

using HeaderMap = std::map<std::string, std::string>;

// One request to the game server. The caller fills it; the pipeline keeps it
// across retries (its counter and possibly rewritten Uri).
struct CSRequestHelper {
  static constexpr int MAX_ATTEMPTS = 5;

  std::string Uri;
  std::string Method;
  // Normally the shared authorisation map of GameData::BuildAuthDict; null sends no headers.
  std::shared_ptr<const HeaderMap> Headers;
  std::string BodyString;
  int retryCounter = MAX_ATTEMPTS;
  int Timeout = 60; // seconds: for connecting, and for the whole exchange (a server trickling bytes cannot hold a call)
  // The caller's Uri, saved at the first fallback rewrite.
  std::optional<std::string> UriCopy;
};

} // namespace fk
