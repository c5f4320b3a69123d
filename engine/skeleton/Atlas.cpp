/*
 * Reads atlas text in one pass and answers lookups by name. Parse sorts each line into a blank
 * line, a name or a "key: value" pair, and passes pairs to PageKey until the current page has a
 * region, then to RegionKey. Both read numbers through LineParser, which records the reason for a
 * failure; that failure ends Parse with no atlas. The pass carries two flags between lines:
 * whether the next name opens a page, and whether the open region was given its original size.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace engine::skeleton {
namespace {

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

class LineParser {
public:
  // error may be null; Fail then drops the text and still returns false.
  explicit LineParser(std::string* error) : error_(error) {}

  // The result is always false, so a caller can report and leave in one return statement.
  bool Fail(std::size_t line, std::string_view what) {
    if (error_) *error_ = "atlas line " + std::to_string(line) + ": " + std::string(what);
    return false;
  }

  // Exactly `count` comma-separated integers.
  bool Ints(std::size_t line, std::string_view key, std::string_view value, int* out, std::size_t count) {
    // taken counts the numbers stored so far. On failure the first few entries of out may already
    // be written, so callers use out only after true.
    std::size_t taken = 0;
    while (true) {
      const std::size_t comma = value.find(',');
      const std::string_view token = Trim(value.substr(0, comma));
      // Tested before the token is stored, so out is never written past count. A trailing comma
      // fails too: "1, 2," with count 2 comes here with an empty third token.
      if (taken == count) return Fail(line, std::string(key) + ": more than " + std::to_string(count) + " numbers");
      double number = 0;
      // Read as a double, so "2.0" and "1e3" pass as 2 and 1000 while "2.5" fails below. The end
      // check refuses trailing text such as "12px".
      const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
      if (token.empty() || ec != std::errc() || end != token.data() + token.size()) {
        return Fail(line, std::string(key) + ": not a number");
      }
      // from_chars also accepts "inf" and "nan", which must not reach the cast.
      if (!std::isfinite(number)) return Fail(line, std::string(key) + ": not a finite number");
      // The bound of 1e9 fits a 32-bit int, so the cast below is defined.
      if (number != std::floor(number) || std::fabs(number) > 1e9) {
        return Fail(line, std::string(key) + ": not a whole number in range");
      }
      out[taken++] = static_cast<int>(number);
      if (comma == std::string_view::npos) break;
      value.remove_prefix(comma + 1);
    }
    if (taken != count) return Fail(line, std::string(key) + ": expected " + std::to_string(count) + " numbers");
    return true;
  }

  bool Bool(std::size_t line, std::string_view key, std::string_view value, bool& out) {
    if (value == "true") return out = true, true;
    if (value == "false") return out = false, true;
    return Fail(line, std::string(key) + ": expected true or false");
  }

private:
  std::string* error_;
};

bool PageKey(LineParser& p, std::size_t line, std::string_view key, std::string_view value, AtlasPage& page) {
  if (key == "size") {
    int size[2];
    if (!p.Ints(line, key, value, size, 2)) return false;
    if (size[0] < 0 || size[1] < 0) return p.Fail(line, "size: negative");
    page.width = size[0], page.height = size[1];
  } else if (key == "format") {
    page.format = std::string(value);
  } else if (key == "filter") {
    // A single name serves both filters: "Linear" sets min and mag alike.
    const std::size_t comma = value.find(',');
    page.minFilter = std::string(Trim(value.substr(0, comma)));
    page.magFilter = comma == std::string_view::npos ? page.minFilter : std::string(Trim(value.substr(comma + 1)));
  } else if (key == "repeat") {
    if (value != "none" && value != "x" && value != "y" && value != "xy") {
      return p.Fail(line, "repeat: expected none, x, y or xy");
    }
    // "xy" sets both flags; "none" holds neither letter and clears both.
    page.repeatX = value.find('x') != std::string_view::npos;
    page.repeatY = value.find('y') != std::string_view::npos;
  } else if (key == "pma") {
    return p.Bool(line, key, value, page.pma);
  }
  return true;
}

// The number keys of a region: how many numbers each takes and where they go.
struct RegionNumbers {
  std::string_view key;
  std::size_t count;
  // Members in the order the numbers are written. Entries past count are null and must not be
  // used, so loops stop at count.
  int AtlasRegion::*fields[4];
  bool original; // gives the original size
};

constexpr RegionNumbers kRegionNumbers[] = {
    {"xy", 2, {&AtlasRegion::x, &AtlasRegion::y}, false},
    {"size", 2, {&AtlasRegion::width, &AtlasRegion::height}, false},
    {"bounds", 4, {&AtlasRegion::x, &AtlasRegion::y, &AtlasRegion::width, &AtlasRegion::height}, false},
    {"orig", 2, {&AtlasRegion::originalWidth, &AtlasRegion::originalHeight}, true},
    {"offset", 2, {&AtlasRegion::offsetX, &AtlasRegion::offsetY}, false},
    {"offsets",
     4,
     {&AtlasRegion::offsetX, &AtlasRegion::offsetY, &AtlasRegion::originalWidth, &AtlasRegion::originalHeight},
     true},
    {"index", 1, {&AtlasRegion::index}, false},
};

// Stores one key of a region and returns false once a reason is recorded. hasOrig belongs to Parse
// and is only ever raised here.
bool RegionKey(LineParser& p, std::size_t line, std::string_view key, std::string_view value, AtlasRegion& region,
               bool& hasOrig) {
  int n[4];
  if (key == "rotate") {
    if (value == "true" || value == "false") {
      region.degrees = value == "true" ? 90 : 0;
      return true;
    }
    if (!p.Ints(line, key, value, n, 1)) return false;
    region.degrees = n[0];
    return true;
  }
  for (const RegionNumbers& numbers : kRegionNumbers) {
    if (key != numbers.key) continue;
    if (!p.Ints(line, key, value, n, numbers.count)) return false;
    for (std::size_t i = 0; i < numbers.count; ++i) region.*numbers.fields[i] = n[i];
    // Once raised it stays up, so "orig" may come before or after "size" and is still kept.
    hasOrig = hasOrig || numbers.original;
    // The sizes are tested after each number key, whichever fields it wrote. Positions and offsets
    // may be negative.
    if (region.width < 0 || region.height < 0 || region.originalWidth < 0 || region.originalHeight < 0) {
      return p.Fail(line, std::string(key) + ": negative size");
    }
    return true;
  }
  return true; // a key of newer tools
}

} // namespace

std::string TextureNameOf(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  // Only the last extension goes: "hero.v2.png" gives "hero.v2". A dot in first place is kept, so
  // ".png" stays whole rather than becoming empty.
  if (dot != std::string_view::npos && dot > 0) fileName = fileName.substr(0, dot);
  return std::string(fileName);
}

std::optional<Atlas> Atlas::Parse(std::string_view text, std::string* error) {
  LineParser p(error);
  if (text.size() > kMaxText) {
    p.Fail(0, "text over 16 MiB");
    return std::nullopt;
  }
  Atlas atlas;
  bool pageNext = true; // at the start and after a blank line
  bool hasOrig = false; // of the region being read
  // Gives the open region its packed size as the original size if no key gave one. This waits
  // until the region ends, since its size may stand on any of its lines; it therefore runs before
  // each new page or region and once after the loop.
  const auto finishRegion = [&] {
    if (atlas.regions.empty()) return;
    AtlasRegion& last = atlas.regions.back();
    if (!hasOrig) last.originalWidth = last.width, last.originalHeight = last.height;
  };
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    // Without a newline the rest of the text is the last line. Trim also takes the '\r' of Windows
    // line ends.
    const std::string_view line = Trim(text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++lineNumber;
    if (line.empty()) {
      pageNext = true;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      if (pageNext) {
        finishRegion();
        AtlasPage& page = atlas.pages.emplace_back();
        page.name = std::string(line);
        page.textureName = TextureNameOf(line);
        // The region before this page is already finished; a raised flag makes the next
        // finishRegion leave it alone.
        hasOrig = true; // no region open
        pageNext = false;
        continue;
      }
      if (atlas.regions.size() == kMaxRegions) {
        p.Fail(lineNumber, "over 65536 regions");
        return std::nullopt;
      }
      finishRegion();
      AtlasRegion& region = atlas.regions.emplace_back();
      region.name = std::string(line);
      // A page exists by now, because the first name line opens one and a key line before it
      // fails.
      region.page = static_cast<int>(atlas.pages.size()) - 1;
      hasOrig = false;
      continue;
    }
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (atlas.pages.empty()) {
      p.Fail(lineNumber, "a region before any page");
      return std::nullopt;
    }
    // A key after a blank line continues the current page or region and uses up the blank line, so
    // the next name is a region.
    pageNext = false;
    // Right after a new page the newest region still belongs to an earlier page, so keys go to the
    // page.
    const bool inRegion =
        !atlas.regions.empty() && atlas.regions.back().page == static_cast<int>(atlas.pages.size()) - 1;
    const bool ok = inRegion ? RegionKey(p, lineNumber, key, value, atlas.regions.back(), hasOrig)
                             : PageKey(p, lineNumber, key, value, atlas.pages.back());
    if (!ok) return std::nullopt;
  }
  finishRegion();
  return atlas;
}

// The pointer leads into regions and holds only while that vector is unchanged.
const AtlasRegion* Atlas::FindRegion(std::string_view name, int index) const {
  for (const AtlasRegion& region : regions) {
    if (region.name == name && (index < 0 || region.index == index)) return &region;
  }
  return nullptr;
}

const AtlasPage* Atlas::FindPage(std::string_view textureName) const {
  const std::string wanted = TextureNameOf(textureName);
  for (const AtlasPage& page : pages) {
    if (page.textureName == wanted) return &page;
  }
  return nullptr;
}

} // namespace engine::skeleton
