#include "services/DeepLink.h"

#include <charconv>
#include <string_view>

#include "engine/Log.h"

namespace fk {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A 32-bit decimal number with white space around it and a leading sign allowed; 0 for anything else.
int ParseId(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so the plus is removed by hand; the second test
  // keeps "+-5" from being read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return 0;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12ab" gives 0, as does a number too large for int.
  return error == std::errc{} && end == text.data() + text.size() && !text.empty() ? value : 0;
}

} // namespace

bool DeepLink::Read(const std::string& url, DeepLink& link) {
  engine::Log::Info("Deeplink URL: " + url);
  std::string_view prefix;
  if (url.find("event") != std::string::npos) {
    link.keyword = "event";
    prefix = "event_";
  } else if (url.find("match") != std::string::npos) {
    link.keyword = "match";
    prefix = "match_";
  } else {
    return false;
  }
  const std::size_t at = url.rfind(prefix);
  // Leaves link.id as it was, so a caller that reuses a link has to go by the return value.
  if (at == std::string::npos) return false;
  std::string_view rest = std::string_view(url).substr(at + prefix.size());
  if (const std::size_t query = rest.find('?'); query != std::string_view::npos) rest = rest.substr(0, query);
  link.id = ParseId(rest);
  engine::Log::Info("Deeplink ID = " + std::to_string(link.id) + " for " + link.keyword);
  return link.id != 0;
}

} // namespace fk
