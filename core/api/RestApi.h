#pragma once

#include <string>

namespace fk {

// One URL builder per server endpoint. Each returns the endpoint's absolute
// URL; the caller picks the verb and headers. Holds no state and sends nothing.
// Text arguments are percent-encoded as one path segment, so a locale or an id
// from outside cannot change the path or add a query.
class RestApi {
public:
  RestApi() = delete;

  // Both read the configuration on every call, so a --server override applies.
  static std::string API_BASE_URL();
  static std::string API_REPORTING_BASE_URL();
  // The platform word of request bodies.
  static std::string GetPlatform() { return "android"; }

  // Account and app.
  static std::string PostAPI_Auth();
  static std::string PutAPI_UserProfile();
  static std::string PutAPI_UserCurrentLanguageChanged();
  static std::string PutAPI_AssignFB();
  static std::string PutAPI_LoginApple();
  static std::string DeleteAPI_RemoveAccount();
  static std::string PostAPI_ReportSupport();
  static std::string GetAPI_DownloadLocalizationJson(const std::string& locale);
  static std::string GetAPI_Notification(const std::string& id);

  // Story play.
  // The chapter is not part of the path; callers pass it anyway.
  static std::string PutAPI_StartGame(int gameId, int chapterId);
  static std::string PutAPI_StartMatch(int matchId);
  static std::string PutAPI_StartEvent(int eventId);
  static std::string PutAPI_RestartGame(int gameId);
  static std::string PutAPI_RestartChapter(int gameId, int chapterId);
  static std::string PutAPI_GetRoomStory(int roomId);
  static std::string GetAPI_GetMatchForPreviousChapter(int matchId, int chapterId);
  static std::string PutAPI_PutUpdateGameData(int gameId, int chapterId, int leave);
  static std::string PutAPI_PutUpdateMatchGameData(int matchId, int chapterId, int leave);
  // The chapter is not part of the path; callers pass it anyway.
  static std::string PutAPI_PutUpdateEventGameData(int eventId, int chapterId, int leave);
  static std::string PutAPI_ChapterUnlockChoice(int gameId, int chapterId);
  static std::string PutAPI_ChapterUnlockMatchChoice(int matchId, int chapterId);
  static std::string PutAPI_ChapterUnlockEventChoice(int eventId, int chapterId);
  static std::string PostAPI_UnlockCollectionFenka(int gameId, int chapterId);
  static std::string PostAPI_UnlockCollectionFenka_Match(int matchId, int chapterId);
  static std::string PostAPI_UnlockCollectionFenka_Event(int eventId, int chapterId);
  static std::string PostAPI_UnlockCollection(int gameId);
  static std::string PutAPI_ChooseMatchRush(int matchId, int chapterId);
  static std::string PutAPI_EndOfChapterVideoBonus(int chapterId);

  // Social.
  static std::string PostAPI_Share();
  static std::string PostAPI_PromoCode();
  static std::string PutAPI_LikeProfile(int profileId);
  static std::string PutAPI_DislikeProfile(int profileId);
  static std::string PutAPI_UnmatchProfile(int profileId, int matchId);
  static std::string PostAPI_MoreProfiles();
  static std::string PutAPI_BoyfriendSelect();
  static std::string PutAPI_BoyfriendLevelUp();
  static std::string GetAPI_Quests();
  static std::string GetAPI_Rankings();
  static std::string GetAPI_Mailbox();

  // Economy.
  static std::string PutAPI_DrawCard();
  static std::string GetAPI_FetchAvatarData();
  static std::string PostAPI_PurchaseDressupItem();
  static std::string PutAPI_SaveDressupItemState();
  static std::string GetAPI_FetchRoomData();
  static std::string PostAPI_UnlockRoom();
  static std::string PostAPI_UnlockFurniture(int roomId);
  static std::string PutAPI_ClaimOfferGift();
  static std::string PostAPI_DailyReward();
  static std::string PostAPI_VideoReward();
  static std::string GetAPI_RewardedBackFill();

  // Relative to API_REPORTING_BASE_URL.
  static std::string PostAPI_ReportError();

  // Endpoints the server still offers that no screen uses.
  static std::string PostAPI_PrepareGift();
  static std::string PutAPI_CreditGift();
  static std::string PostAPI_RewardBonus();
  static std::string PostAPI_SendComment(int gameId);
  static std::string DeleteAPI_RemoveComment(int commentId);
  static std::string GetAPI_UserGameCollection();
  static std::string PutAPI_SendGDPRConsent();
  static std::string PostAPI_UnlockSkin(int skinId);
  static std::string PutAPI_EnableSkin(int skinId);
  static std::string PutAPI_PurchaseAvatar(int gameId);
};

} // namespace fk
