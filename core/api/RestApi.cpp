/*
 * Builds the addresses of the game server's calls as plain strings; nothing here sends a request.
 * A path, with its ids already filled in, is appended to the base URL read from Config, and the
 * caller puts the result in CSRequestHelper::Uri. The HTTP verb is not part of the result, so the
 * caller must set CSRequestHelper::Method to match. No separator is added between base and path,
 * so the configured base has to end in a slash. The functions keep no state and can be called in
 * any order once Config can supply the base.
 */
#include "core/api/RestApi.h"

#include <string_view>

#include "core/Config.h"

namespace fk {

namespace {

// Explicit ASCII ranges keep the answer independent of the locale, which isalnum would not; bytes
// of 0x80 and above fail every test and get escaped.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// One URL path segment: every byte but the unreserved ones becomes %XX, so a
// "/", "?" or "#" in the text stays inside the segment.
std::string EncodeSegment(std::string_view text) {
  // For example "a/b" becomes "a%2Fb", and a two-byte UTF-8 letter C3 A9 becomes "%C3%A9". A "%"
  // is escaped too, so pass raw text: an already encoded segment would be encoded twice.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // A lower bound only: each escaped byte takes three characters, and the string grows as needed.
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and the shift below would index
    // before the start of kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      // High four bits first, then the low four: 0x2F gives "2", then "F".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// Decimal digits, with a minus sign if negative, so the result needs no escaping in a path or
// query.
std::string Id(int id) { return std::to_string(id); }

// API_BASE_URL returns its own copy, so appending to it leaves the configured value untouched.
std::string Api(std::string_view path) { return RestApi::API_BASE_URL().append(path); }

} // namespace

// Read afresh on each call. ClientServerManager::ReplaceAddressWithFallback searches a request's
// Uri for this same text to swap in a fallback host, so an address must contain the base exactly
// as configured or its retries stay on the first host.
std::string RestApi::API_BASE_URL() { return Config::GetString("apiUrlBase"); }
std::string RestApi::API_REPORTING_BASE_URL() { return Config::GetString("apiUrlReporting"); }

std::string RestApi::PostAPI_Auth() { return Api("auth/join"); }
std::string RestApi::PutAPI_UserProfile() { return Api("users/current/profile"); }
std::string RestApi::PutAPI_UserCurrentLanguageChanged() { return Api("users/current/language"); }
std::string RestApi::PutAPI_AssignFB() { return Api("users/current/assign/fb"); }
std::string RestApi::PutAPI_LoginApple() { return Api("users/current/assign/apple"); }
std::string RestApi::DeleteAPI_RemoveAccount() { return Api("users/current/remove"); }
std::string RestApi::PostAPI_ReportSupport() { return Api("support/conversations"); }

// The locale is free text, unlike the numeric ids, and so goes through EncodeSegment.
std::string RestApi::GetAPI_DownloadLocalizationJson(const std::string& locale) {
  return Api("translations/i18n/files/" + EncodeSegment(locale));
}

std::string RestApi::GetAPI_Notification(const std::string& id) {
  return Api("notification/open/" + EncodeSegment(id));
}

// The chapter does not reach the address: game 12 gives "games/12/play" after the base, whatever
// the chapter.
std::string RestApi::PutAPI_StartGame(int gameId, int /*chapterId*/) { return Api("games/" + Id(gameId) + "/play"); }
std::string RestApi::PutAPI_StartMatch(int matchId) { return Api("games/matches/" + Id(matchId) + "/play"); }
std::string RestApi::PutAPI_StartEvent(int eventId) { return Api("games/events/" + Id(eventId) + "/play"); }

std::string RestApi::PutAPI_RestartGame(int gameId) { return Api("games/" + Id(gameId) + "/restart?animated=actors"); }

std::string RestApi::PutAPI_RestartChapter(int gameId, int chapterId) {
  return Api("games/" + Id(gameId) + "/chapters/" + Id(chapterId) + "/restart?animated=actors");
}

std::string RestApi::PutAPI_GetRoomStory(int roomId) {
  return Api("users/current/home/rooms/" + Id(roomId) + "/story");
}

std::string RestApi::GetAPI_GetMatchForPreviousChapter(int matchId, int chapterId) {
  return Api("games/matches/" + Id(matchId) + "/chapters/" + Id(chapterId) + "/history");
}

// The value of leave is printed as passed, not reduced to 0 or 1. Game 7, chapter 3, leave 1 gives
// "users/current/games/data/7/chapter/3?leave=1"; the match and event versions use differently
// shaped paths.
std::string RestApi::PutAPI_PutUpdateGameData(int gameId, int chapterId, int leave) {
  return Api("users/current/games/data/" + Id(gameId) + "/chapter/" + Id(chapterId) + "?leave=" + Id(leave));
}

std::string RestApi::PutAPI_PutUpdateMatchGameData(int matchId, int chapterId, int leave) {
  return Api("games/matches/" + Id(matchId) + "/chapters/" + Id(chapterId) + "/save?leave=" + Id(leave));
}

// Two chapters of one event share this address, since chapterId is ignored.
std::string RestApi::PutAPI_PutUpdateEventGameData(int eventId, int /*chapterId*/, int leave) {
  return Api("games/events/" + Id(eventId) + "/save?leave=" + Id(leave));
}

std::string RestApi::PutAPI_ChapterUnlockChoice(int gameId, int chapterId) {
  return Api("games/" + Id(gameId) + "/chapters/" + Id(chapterId) + "/unlock/choice");
}

std::string RestApi::PutAPI_ChapterUnlockMatchChoice(int matchId, int chapterId) {
  return Api("games/matches/" + Id(matchId) + "/chapters/" + Id(chapterId) + "/unlock/choice");
}

std::string RestApi::PutAPI_ChapterUnlockEventChoice(int eventId, int chapterId) {
  return Api("games/events/" + Id(eventId) + "/chapters/" + Id(chapterId) + "/unlock/choice");
}

std::string RestApi::PostAPI_UnlockCollectionFenka(int gameId, int chapterId) {
  return Api("games/" + Id(gameId) + "/chapters/" + Id(chapterId) + "/unlock/media");
}

std::string RestApi::PostAPI_UnlockCollectionFenka_Match(int matchId, int chapterId) {
  return Api("games/matches/" + Id(matchId) + "/chapters/" + Id(chapterId) + "/unlock/media");
}

std::string RestApi::PostAPI_UnlockCollectionFenka_Event(int eventId, int chapterId) {
  return Api("games/events/" + Id(eventId) + "/chapters/" + Id(chapterId) + "/unlock/media");
}

std::string RestApi::PostAPI_UnlockCollection(int gameId) {
  return Api("users/current/games/" + Id(gameId) + "/collection");
}

std::string RestApi::PutAPI_ChooseMatchRush(int matchId, int chapterId) {
  return Api("games/matches/" + Id(matchId) + "/chapters/" + Id(chapterId) + "/rush");
}

std::string RestApi::PutAPI_EndOfChapterVideoBonus(int chapterId) {
  return Api("rewards/double/chapter/" + Id(chapterId));
}

std::string RestApi::PostAPI_Share() { return Api("share"); }
std::string RestApi::PostAPI_PromoCode() { return Api("rewards/promoteCode"); }
std::string RestApi::PutAPI_LikeProfile(int profileId) { return Api("profile/" + Id(profileId) + "/swipe/like"); }
std::string RestApi::PutAPI_DislikeProfile(int profileId) { return Api("profile/" + Id(profileId) + "/swipe/dislike"); }

// Both ids are plain ints, so swapped arguments compile and address something else: the profile
// comes first, then the match.
std::string RestApi::PutAPI_UnmatchProfile(int profileId, int matchId) {
  return Api("profile/" + Id(profileId) + "/unmatch/" + Id(matchId));
}

std::string RestApi::PostAPI_MoreProfiles() { return Api("profiles/more"); }
std::string RestApi::PutAPI_BoyfriendSelect() { return Api("users/current/boyfriends/select?os=android"); }
std::string RestApi::PutAPI_BoyfriendLevelUp() { return Api("users/current/boyfriends/levelup?os=android"); }
std::string RestApi::GetAPI_Quests() { return Api("quests"); }
std::string RestApi::GetAPI_Rankings() { return Api("rankings"); }
std::string RestApi::GetAPI_Mailbox() { return Api("mailbox"); }

std::string RestApi::PutAPI_DrawCard() { return Api("users/current/boyfriends/chest?os=android"); }
std::string RestApi::GetAPI_FetchAvatarData() { return Api("store"); }
std::string RestApi::PostAPI_PurchaseDressupItem() { return Api("store/me"); }
std::string RestApi::PutAPI_SaveDressupItemState() { return Api("store/me/1"); }
std::string RestApi::GetAPI_FetchRoomData() { return Api("users/current/home/rooms"); }
// The same address as GetAPI_FetchRoomData; only the request's verb tells the two calls apart.
std::string RestApi::PostAPI_UnlockRoom() { return Api("users/current/home/rooms"); }

std::string RestApi::PostAPI_UnlockFurniture(int roomId) {
  return Api("users/current/home/rooms/" + Id(roomId) + "/furnitures");
}

std::string RestApi::PutAPI_ClaimOfferGift() { return Api("rewards/daily/bank?os=android"); }
std::string RestApi::PostAPI_DailyReward() { return Api("rewards/store/daily"); }
std::string RestApi::PostAPI_VideoReward() { return Api("rewards/store/video"); }
std::string RestApi::GetAPI_RewardedBackFill() { return Api("ad/rewarded/backfill?os=android"); }

// Built on the reporting base instead of going through Api, so it follows the apiUrlReporting
// setting.
std::string RestApi::PostAPI_ReportError() { return API_REPORTING_BASE_URL().append("logs/track/critical"); }

std::string RestApi::PostAPI_PrepareGift() { return Api("rewards/prepare"); }
std::string RestApi::PutAPI_CreditGift() { return Api("rewards/credit"); }
std::string RestApi::PostAPI_RewardBonus() { return Api("rewards/daily"); }
std::string RestApi::PostAPI_SendComment(int gameId) { return Api("games/" + Id(gameId) + "/comments"); }
// A comment is addressed by its own id alone, whereas posting one needs the game's id.
std::string RestApi::DeleteAPI_RemoveComment(int commentId) { return Api("comments/" + Id(commentId)); }
std::string RestApi::GetAPI_UserGameCollection() { return Api("users/current/collections"); }
std::string RestApi::PutAPI_SendGDPRConsent() { return Api("users/current/gdpr"); }
std::string RestApi::PostAPI_UnlockSkin(int skinId) { return Api("skins/" + Id(skinId) + "/unlock"); }
std::string RestApi::PutAPI_EnableSkin(int skinId) { return Api("skins/" + Id(skinId) + "/enable"); }
std::string RestApi::PutAPI_PurchaseAvatar(int gameId) { return Api("store/games/" + Id(gameId) + "?os=android"); }

} // namespace fk
