#pragma once

#include <string>

namespace fk {

// What a deep link names: any link text holding "match_" or "event_" followed by a decimal id, optionally followed
// by "?" and a query. The push service's links and the attribution SDK's deferred link are read alike.
struct DeepLink {
  std::string keyword; // "match" or "event"; empty when the text holds neither word
  int id = 0;          // 0 when no id could be read

  // Reads `url` (logging it and the id read) into `link`: the keyword when the text holds the word "event" (tested
  // first) or "match", and the id after the last "event_" or "match_", cut at the first "?". The keyword is set even
  // when its prefix is missing; the id only when the prefix is there (0 when the text after it is no 32-bit decimal
  // number). True when the link names an id to go to (not 0).
  static bool Read(const std::string& url, DeepLink& link);
};

} // namespace fk
