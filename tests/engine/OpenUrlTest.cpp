#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/OpenUrl.h"

namespace engine {
namespace {

// Which links OpenUrl hands on: http and https with a host, market with anything after the scheme; the rest
// refused with a warning that does not repeat the link.
TEST(OpenUrl, OpensWebAndStoreLinksOnlyAndRecordsThemHeadless) {
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/store?id=1", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a#b", true},
      {"market://details?id=com.example.game", true},
      {"Market://details", true},
      {"https://", false},
      {"https:///path", false},
      {"https:example.com", false},
      {"market://", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan#Intent;end", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nx", false},
      {std::string("https://example.com/\0x", 22), false},
  };
  HeadlessUrlOpener opener;
  UrlOpener::Scoped installed(opener);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    EXPECT_EQ(OpenUrl(c.url), c.opened);
    if (c.opened) {
      expected.push_back(c.url);
      EXPECT_TRUE(log.Contains("open url: " + c.url));
    } else {
      EXPECT_TRUE(log.Contains("open url: refused")) << log.Text();
      if (!c.url.empty()) {
        EXPECT_FALSE(log.Contains(c.url)) << log.Text();
      }
    }
  }
  EXPECT_EQ(opener.Opened(), expected);
  opener.Clear();
  EXPECT_TRUE(opener.Opened().empty());
  EXPECT_TRUE(OpenUrl("https://example.com/again"));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://example.com/again"}));
}

// An opener that throws is the platform's failure: logged, the link still counts as handed on.
TEST(OpenUrl, AnOpenerThatThrowsIsLoggedAndDoesNotEscape) {
  struct Throwing : UrlOpener {
    void Open(const std::string&) override { throw std::runtime_error("no browser"); }
  } opener;
  UrlOpener::Scoped installed(opener);
  LogCapture log;
  EXPECT_TRUE(OpenUrl("https://example.com"));
  EXPECT_TRUE(log.Contains("no browser")) << log.Text();
}

} // namespace
} // namespace engine
