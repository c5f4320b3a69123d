/*
 * Checks the request addresses that RestApi builds by comparing them with expected text; no
 * request is sent here. The main test walks a table that pairs a builder's result with the path it
 * should add to API_BASE_URL. The smaller tests cover what ordinary ids can't show: arguments that
 * leave the address unchanged, negative numbers, and text that needs escaping. The builders take
 * their server from a setting in Config that outlives a single test, so the test that changes it
 * runs in a fixture that puts it back afterwards.
 */
#include "core/api/RestApi.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Config.h"

namespace fk {
namespace {

// One table row: what a builder returned and what it should have returned. The expected side
// leaves out the base, so the table holds whichever server the addresses point at.
struct Endpoint {
  // Printed when the row fails, since the two addresses alone may not tell which builder made
  // them.
  const char* name;
  std::string url;
  const char* path; // relative to API_BASE_URL
};

// Distinct ids everywhere, so a swapped or dropped argument shows.
TEST(RestApiTest, EveryBuilderAppendsItsPathToTheBase) {
  // The builders run while this array is being filled, so a row already holds a finished address
  // when the loop starts. The verb in a builder's name is not part of its address: loading the
  // rooms and unlocking a room both expect users/current/home/rooms. A new builder needs a row of
  // its own here, because nothing lists the builders automatically.
  const Endpoint endpoints[] = {
      {"PostAPI_Auth", RestApi::PostAPI_Auth(), "auth/join"},
      {"PutAPI_UserProfile", RestApi::PutAPI_UserProfile(), "users/current/profile"},
      {"PutAPI_UserCurrentLanguageChanged", RestApi::PutAPI_UserCurrentLanguageChanged(), "users/current/language"},
      {"PutAPI_AssignFB", RestApi::PutAPI_AssignFB(), "users/current/assign/fb"},
      {"PutAPI_LoginApple", RestApi::PutAPI_LoginApple(), "users/current/assign/apple"},
      {"DeleteAPI_RemoveAccount", RestApi::DeleteAPI_RemoveAccount(), "users/current/remove"},
      {"PostAPI_ReportSupport", RestApi::PostAPI_ReportSupport(), "support/conversations"},
      {"GetAPI_DownloadLocalizationJson", RestApi::GetAPI_DownloadLocalizationJson("fr-FR"),
       "translations/i18n/files/fr-FR"},
      {"GetAPI_Notification", RestApi::GetAPI_Notification("abc_123"), "notification/open/abc_123"},
      {"PutAPI_StartGame", RestApi::PutAPI_StartGame(12, 34), "games/12/play"},
      {"PutAPI_StartMatch", RestApi::PutAPI_StartMatch(56), "games/matches/56/play"},
      {"PutAPI_StartEvent", RestApi::PutAPI_StartEvent(78), "games/events/78/play"},
      {"PutAPI_RestartGame", RestApi::PutAPI_RestartGame(12), "games/12/restart?animated=actors"},
      {"PutAPI_RestartChapter", RestApi::PutAPI_RestartChapter(12, 34), "games/12/chapters/34/restart?animated=actors"},
      {"PutAPI_GetRoomStory", RestApi::PutAPI_GetRoomStory(9), "users/current/home/rooms/9/story"},
      {"GetAPI_GetMatchForPreviousChapter", RestApi::GetAPI_GetMatchForPreviousChapter(56, 34),
       "games/matches/56/chapters/34/history"},
      {"PutAPI_PutUpdateGameData", RestApi::PutAPI_PutUpdateGameData(12, 34, 1),
       "users/current/games/data/12/chapter/34?leave=1"},
      {"PutAPI_PutUpdateMatchGameData", RestApi::PutAPI_PutUpdateMatchGameData(56, 34, 0),
       "games/matches/56/chapters/34/save?leave=0"},
      {"PutAPI_PutUpdateEventGameData", RestApi::PutAPI_PutUpdateEventGameData(78, 34, 1),
       "games/events/78/save?leave=1"},
      {"PutAPI_ChapterUnlockChoice", RestApi::PutAPI_ChapterUnlockChoice(12, 34), "games/12/chapters/34/unlock/choice"},
      {"PutAPI_ChapterUnlockMatchChoice", RestApi::PutAPI_ChapterUnlockMatchChoice(56, 34),
       "games/matches/56/chapters/34/unlock/choice"},
      {"PutAPI_ChapterUnlockEventChoice", RestApi::PutAPI_ChapterUnlockEventChoice(78, 34),
       "games/events/78/chapters/34/unlock/choice"},
      {"PostAPI_UnlockCollectionFenka", RestApi::PostAPI_UnlockCollectionFenka(12, 34),
       "games/12/chapters/34/unlock/media"},
      {"PostAPI_UnlockCollectionFenka_Match", RestApi::PostAPI_UnlockCollectionFenka_Match(56, 34),
       "games/matches/56/chapters/34/unlock/media"},
      {"PostAPI_UnlockCollectionFenka_Event", RestApi::PostAPI_UnlockCollectionFenka_Event(78, 34),
       "games/events/78/chapters/34/unlock/media"},
      {"PostAPI_UnlockCollection", RestApi::PostAPI_UnlockCollection(12), "users/current/games/12/collection"},
      {"PutAPI_ChooseMatchRush", RestApi::PutAPI_ChooseMatchRush(56, 34), "games/matches/56/chapters/34/rush"},
      {"PutAPI_EndOfChapterVideoBonus", RestApi::PutAPI_EndOfChapterVideoBonus(34), "rewards/double/chapter/34"},
      {"PostAPI_Share", RestApi::PostAPI_Share(), "share"},
      {"PostAPI_PromoCode", RestApi::PostAPI_PromoCode(), "rewards/promoteCode"},
      {"PutAPI_LikeProfile", RestApi::PutAPI_LikeProfile(101), "profile/101/swipe/like"},
      {"PutAPI_DislikeProfile", RestApi::PutAPI_DislikeProfile(101), "profile/101/swipe/dislike"},
      {"PutAPI_UnmatchProfile", RestApi::PutAPI_UnmatchProfile(101, 56), "profile/101/unmatch/56"},
      {"PostAPI_MoreProfiles", RestApi::PostAPI_MoreProfiles(), "profiles/more"},
      {"PutAPI_BoyfriendSelect", RestApi::PutAPI_BoyfriendSelect(), "users/current/boyfriends/select?os=android"},
      {"PutAPI_BoyfriendLevelUp", RestApi::PutAPI_BoyfriendLevelUp(), "users/current/boyfriends/levelup?os=android"},
      {"GetAPI_Quests", RestApi::GetAPI_Quests(), "quests"},
      {"GetAPI_Rankings", RestApi::GetAPI_Rankings(), "rankings"},
      {"GetAPI_Mailbox", RestApi::GetAPI_Mailbox(), "mailbox"},
      {"PutAPI_DrawCard", RestApi::PutAPI_DrawCard(), "users/current/boyfriends/chest?os=android"},
      {"GetAPI_FetchAvatarData", RestApi::GetAPI_FetchAvatarData(), "store"},
      {"PostAPI_PurchaseDressupItem", RestApi::PostAPI_PurchaseDressupItem(), "store/me"},
      {"PutAPI_SaveDressupItemState", RestApi::PutAPI_SaveDressupItemState(), "store/me/1"},
      {"GetAPI_FetchRoomData", RestApi::GetAPI_FetchRoomData(), "users/current/home/rooms"},
      {"PostAPI_UnlockRoom", RestApi::PostAPI_UnlockRoom(), "users/current/home/rooms"},
      {"PostAPI_UnlockFurniture", RestApi::PostAPI_UnlockFurniture(9), "users/current/home/rooms/9/furnitures"},
      {"PutAPI_ClaimOfferGift", RestApi::PutAPI_ClaimOfferGift(), "rewards/daily/bank?os=android"},
      {"PostAPI_DailyReward", RestApi::PostAPI_DailyReward(), "rewards/store/daily"},
      {"PostAPI_VideoReward", RestApi::PostAPI_VideoReward(), "rewards/store/video"},
      {"GetAPI_RewardedBackFill", RestApi::GetAPI_RewardedBackFill(), "ad/rewarded/backfill?os=android"},
      // Kept although nothing calls them.
      {"PostAPI_PrepareGift", RestApi::PostAPI_PrepareGift(), "rewards/prepare"},
      {"PutAPI_CreditGift", RestApi::PutAPI_CreditGift(), "rewards/credit"},
      {"PostAPI_RewardBonus", RestApi::PostAPI_RewardBonus(), "rewards/daily"},
      {"PostAPI_SendComment", RestApi::PostAPI_SendComment(12), "games/12/comments"},
      {"DeleteAPI_RemoveComment", RestApi::DeleteAPI_RemoveComment(202), "comments/202"},
      {"GetAPI_UserGameCollection", RestApi::GetAPI_UserGameCollection(), "users/current/collections"},
      {"PutAPI_SendGDPRConsent", RestApi::PutAPI_SendGDPRConsent(), "users/current/gdpr"},
      {"PostAPI_UnlockSkin", RestApi::PostAPI_UnlockSkin(303), "skins/303/unlock"},
      {"PutAPI_EnableSkin", RestApi::PutAPI_EnableSkin(303), "skins/303/enable"},
      {"PutAPI_PurchaseAvatar", RestApi::PutAPI_PurchaseAvatar(12), "store/games/12?os=android"},
  };
  // Read once, after the table was built; both must see the same server setting or the rows would
  // not match.
  const std::string base = RestApi::API_BASE_URL();
  // The expected side of the loop uses this same base, so a wrong base would cancel out there.
  // Checking its ending first closes that gap. The final slash matters too, as the paths in the
  // table start without one.
  ASSERT_TRUE(base.ends_with("/fenkaria/native/")) << base;
  // EXPECT rather than ASSERT, so one bad row doesn't hide the rows after it.
  for (const Endpoint& e : endpoints) EXPECT_EQ(e.url, base + e.path) << e.name;

  // Error reports go through a base of their own, so this address can't be a row of the table
  // above.
  EXPECT_EQ(RestApi::PostAPI_ReportError(), RestApi::API_REPORTING_BASE_URL() + "logs/track/critical");
  EXPECT_EQ(RestApi::GetPlatform(), "android");
}

// Some builders take a chapter that the address has no place for. These checks pin that down, so
// that a chapter slipping into the path or the query would be noticed.
TEST(RestApiTest, UnusedChapterArgumentsDoNotChangeTheUrl) {
  // Chapters 1 and 2 must give the same text for event 7; the id and the leave flag are what the
  // address carries.
  EXPECT_EQ(RestApi::PutAPI_PutUpdateEventGameData(7, 1, 0), RestApi::PutAPI_PutUpdateEventGameData(7, 2, 0));
  // The counterpart of the line above: with the chapter held at 1, changing the last argument from
  // 0 to 1 must show, as leave=0 against leave=1.
  EXPECT_NE(RestApi::PutAPI_PutUpdateEventGameData(7, 1, 0), RestApi::PutAPI_PutUpdateEventGameData(7, 1, 1));
  // Both calls give games/7/play after the base.
  EXPECT_EQ(RestApi::PutAPI_StartGame(7, 1), RestApi::PutAPI_StartGame(7, 2));
}

// The three builders get the same ids, 5 and 6, so a difference can come only from the fixed part
// of the path. Two kinds sharing one address would unlock media in the wrong story.
TEST(RestApiTest, MediaUnlocksOfTheThreeStoryKindsDiffer) {
  // A set drops duplicates, so a size of three proves the addresses differ pairwise without
  // comparing each pair by hand.
  const std::set<std::string> urls = {RestApi::PostAPI_UnlockCollectionFenka(5, 6),
                                      RestApi::PostAPI_UnlockCollectionFenka_Match(5, 6),
                                      RestApi::PostAPI_UnlockCollectionFenka_Event(5, 6)};
  EXPECT_EQ(urls.size(), 3u);
}

// Ids are written as signed numbers. An unsigned conversion on the way would turn -12 into a huge
// positive number.
TEST(RestApiTest, NegativeIdsKeepTheirSign) {
  const std::string base = RestApi::API_BASE_URL();
  // The leave value is passed through as a number too: -1 comes out as leave=-1 and is not folded
  // to 0 or 1.
  EXPECT_EQ(RestApi::PutAPI_PutUpdateGameData(-12, -34, -1),
            base + "users/current/games/data/-12/chapter/-34?leave=-1");
  // The smallest 32-bit int, written as a subtraction because 2147483648 doesn't fit in an int
  // before the minus is applied. It also has no positive counterpart, so code that negates the
  // number before printing would break here.
  EXPECT_EQ(RestApi::PutAPI_LikeProfile(-2147483647 - 1), base + "profile/-2147483648/swipe/like");
}

// A text argument stays one path segment: nothing in it can climb out of the
// path, start a query or a fragment.
TEST(RestApiTest, TextArgumentsArePercentEncodedAsOneSegment) {
  // The raw argument and the exact segment expected for it.
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Letters, digits, hyphen, dot, underscore and tilde stay as they are; the other characters
  // become a percent sign and two uppercase hex digits. In "../x" the dots stay but the slash
  // becomes %2F, so the result is one odd name and not a step up. A percent sign is itself
  // escaped, giving 100%25. The last row is one character of two bytes, escaped byte by byte.
  const Case cases[] = {
      {"fr-FR", "fr-FR"},     {"AZaz09-._~", "AZaz09-._~"},       {"", ""},           {"../x", "..%2Fx"},
      {"a b?c", "a%20b%3Fc"}, {"x#frag&y=1", "x%23frag%26y%3D1"}, {"100%", "100%25"}, {"a\\b", "a%5Cb"},
      {"\xC3\xA9", "%C3%A9"},
  };
  const std::string base = RestApi::API_BASE_URL();
  for (const Case& c : cases) {
    // Both builders that take text go through the same cases, so neither can skip the escaping
    // unnoticed.
    EXPECT_EQ(RestApi::GetAPI_DownloadLocalizationJson(c.text), base + "translations/i18n/files/" + c.encoded)
        << '"' << c.text << '"';
    EXPECT_EQ(RestApi::GetAPI_Notification(c.text), base + "notification/open/" + c.encoded) << '"' << c.text << '"';
  }
}

// Leaves the compiled-in server whatever a test sets.
class RestApiServerTest : public ::testing::Test {
protected:
  // GoogleTest calls this even when a fatal assertion ended the test early, so the override can't
  // leak into a later test of the same process.
  void TearDown() override { Config::SetServerUrl(""); }
};

// Shows that the server is looked up when a builder is called and not fixed at start-up: the same
// builder gives different results before, during and after the override.
TEST_F(RestApiServerTest, BuildersFollowTheServerOverride) {
  // Has to be taken before the override, as it is what the last check compares with.
  const std::string compiledIn = RestApi::PostAPI_Auth();
  // Given without a trailing slash; the expected addresses show that the slash and the API path
  // are added behind it.
  Config::SetServerUrl("http://127.0.0.1:8080");
  EXPECT_EQ(RestApi::API_BASE_URL(), "http://127.0.0.1:8080/fenkaria/native/");
  EXPECT_EQ(RestApi::PostAPI_Auth(), "http://127.0.0.1:8080/fenkaria/native/auth/join");
  EXPECT_EQ(RestApi::PutAPI_StartMatch(3), "http://127.0.0.1:8080/fenkaria/native/games/matches/3/play");
  // The reporting base moves along with the override, so error reports reach the same server as
  // the other calls.
  EXPECT_EQ(RestApi::PostAPI_ReportError(), "http://127.0.0.1:8080/fenkaria/native/logs/track/critical");
  Config::SetServerUrl("");
  // Clearing the override must bring back the earlier address in full, which the fixture's
  // TearDown also relies on.
  EXPECT_EQ(RestApi::PostAPI_Auth(), compiledIn);
}

} // namespace
} // namespace fk
