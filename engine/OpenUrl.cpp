/*
 * Checks a link against a short list of schemes before handing it to the installed UrlOpener. A
 * refused link does not reach the opener, and the log shows its scheme at most.
 */
#include "engine/OpenUrl.h"

#include <algorithm>
#include <array>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Folds only a, so b must already be lowercase.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

// The scheme is the part before the first ':'; empty when there is none.
std::string_view SchemeOf(std::string_view url) {
  const auto colon = url.find(':');
  return colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
}

bool Allowed(std::string_view url) {
  // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
  // where char is signed.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
    return false;
  const std::string_view scheme = SchemeOf(url);
  std::string_view rest = url.substr(scheme.size());
  if (!rest.starts_with("://")) return false;
  rest.remove_prefix(3);
  if (SameLetters(scheme, "market")) return !rest.empty();
  if (!SameLetters(scheme, "http") && !SameLetters(scheme, "https")) return false;
  // A host: something before the path, query or fragment.
  const auto end = rest.find_first_of("/?#");
  return (end == std::string_view::npos ? rest.size() : end) > 0;
}

} // namespace

bool OpenUrl(std::string_view url) {
  if (!Allowed(url)) {
    // The link itself may carry anything; its scheme says enough.
    const std::string_view scheme = SchemeOf(url);
    // A missing scheme, or one over 16 characters, is left out of the warning.
    Log::Warning("open url: refused a link" +
                 (scheme.empty() || scheme.size() > 16 ? std::string{} : " of scheme \"" + std::string(scheme) + "\""));
    return false;
  }
  const std::string link(url);
  Guarded("open url", [&] { UrlOpener::Get().Open(link); });
  return true;
}

UrlOpener& UrlOpener::Fallback() {
  static HeadlessUrlOpener opener;
  return opener;
}

void HeadlessUrlOpener::Open(const std::string& url) {
  Log::Info("open url: " + url);
  opened_.push_back(url);
}

} // namespace engine
