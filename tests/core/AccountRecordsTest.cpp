/*
 * Feeds JSON replies to the reader and checks the records that come out, then checks the exact
 * text the writer makes of request bodies. The tests share no state and need no server: a literal
 * goes in, and its fields, or the small decisions taken from them, are compared. Those decisions
 * are whether an account was linked and which dialog keys follow, which picture suits a screen,
 * and which address an ad opens. Rules are kept as tables of cases, and the table expectations
 * print their input so that a failing row can be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/AccountRecords.h"
#include "engine/json/Json.h"

using namespace fk;
using engine::json::Read;
using engine::json::Write;

TEST(LinkAccountReply, MapsEveryField) {
  auto reply = Read<LinkAccountResponse::RootObject>(R"({"status":"OK","payload":{
      "message":{"code":"FB_SIGNIN_SUCCESS","message":"linked"},
      "data":{"user":{"id":7,"email":"a@b.c","hard_currency":3},"token":"tok-2"}}})");
  EXPECT_EQ(reply.payload.message.code, "FB_SIGNIN_SUCCESS");
  EXPECT_EQ(reply.payload.message.message, "linked");
  EXPECT_EQ(reply.payload.data.user.id, 7);
  EXPECT_EQ(reply.payload.data.user.email, "a@b.c");
  EXPECT_EQ(reply.payload.data.user.hard_currency, 3);
  EXPECT_EQ(reply.payload.data.token, "tok-2");
}

// A message code that is not blank means the account is linked, and that code becomes the dialog
// text. Otherwise the text is the first listed error code, or failing that the network's generic
// key. The title depends on the network and the outcome.
TEST(LinkAccountReply, OutcomeAndDialogKeys) {
  using LinkAccountResponse::Dialog;
  using LinkAccountResponse::Network;
  struct Case {
    const char* json;
    Network network;
    bool linked;
    Dialog dialog;
  };
  // The linked rows carry no status, so success must not depend on one. In the fourth row two
  // errors are listed and just the first, ERROR_ALREADY_LINKED, reaches the dialog.
  const Case cases[] = {
      {R"({"payload":{"message":{"code":"FB_LINKED"}}})",
       Network::Facebook,
       true,
       {"FB_SIGNIN_SUCCESS_TITLE", "FB_LINKED"}},
      {R"({"payload":{"message":{"code":"APPLE_LINKED"}}})",
       Network::Apple,
       true,
       {"APPLE_SIGNIN_SUCCESS_TITLE", "APPLE_LINKED"}},
      // A success code wins over listed errors.
      {R"({"errors":{"messages":[{"code":"E"}]},"payload":{"message":{"code":"OK_CODE"}}})",
       Network::Facebook,
       true,
       {"FB_SIGNIN_SUCCESS_TITLE", "OK_CODE"}},
      {R"({"errors":{"messages":[{"code":"ERROR_ALREADY_LINKED"},{"code":"SECOND"}]}})",
       Network::Facebook,
       false,
       {"ERROR_FB_SIGNIN_TITLE", "ERROR_ALREADY_LINKED"}},
      {R"({"errors":{"messages":[{"code":"ERROR_ALREADY_LINKED"}]}})",
       Network::Apple,
       false,
       {"ERROR_APPLE_SIGNIN_TITLE", "ERROR_ALREADY_LINKED"}},
      // A blank code and no error message: the network's generic failure.
      {R"({"errors":{"messages":[]},"payload":{"message":{"code":" \t"}}})",
       Network::Facebook,
       false,
       {"ERROR_FB_SIGNIN_TITLE", "ERROR_FB_SIGNIN"}},
      {R"({"status":"KO"})", Network::Apple, false, {"ERROR_APPLE_SIGNIN_TITLE", "ERROR_APPLE_SIGNIN"}},
  };
  for (const Case& c : cases) {
    const auto reply = Read<LinkAccountResponse::RootObject>(c.json);
    EXPECT_EQ(reply.IsLinked(), c.linked) << c.json;
    const Dialog dialog = reply.GetDialog(c.network);
    EXPECT_EQ(dialog.title, c.dialog.title) << c.json;
    EXPECT_EQ(dialog.text, c.dialog.text) << c.json;
  }
}

// The reply has its own errors member, an optional list, beside the one it inherits from the
// envelope. One JSON key has to fill both, and the optional also tells an absent list from an
// empty one.
TEST(PromoCodeReply, MapsEveryFieldAndTheErrorListsPresence) {
  auto reply = Read<PromoCodeResponse::RootObject>(R"({"status":"OK","errors":{"messages":[{"code":"PROMO_USED"}]},
      "payload":{"reward":{"amount":25,"type":"hard_currency"},"user":{"id":7,"hard_currency":65}}})");
  EXPECT_EQ(reply.payload.reward.amount, 25);
  EXPECT_EQ(reply.payload.reward.type, "hard_currency");
  EXPECT_EQ(reply.payload.user.hard_currency, 65);
  // Stops the test here if the list is absent, since the next line dereferences the optional.
  ASSERT_TRUE(reply.errors.messages.has_value());
  EXPECT_EQ(reply.errors.messages->at(0).code, "PROMO_USED");
  // The same key still fills the envelope's list, for the code that reads envelopes.
  const BaseRootObject& envelope = reply;
  ASSERT_EQ(envelope.errors.messages.size(), 1u);
  EXPECT_EQ(envelope.errors.messages[0].code, "PROMO_USED");

  struct Case {
    const char* json;
    bool present;
    std::size_t count;
  };
  // A missing or null errors object and a missing or null list all read as absent. An empty list
  // reads as present with no entries.
  const Case cases[] = {
      {R"({"status":"OK"})", false, 0},
      {R"({"errors":null})", false, 0},
      {R"({"errors":{}})", false, 0},
      {R"({"errors":{"messages":null}})", false, 0},
      {R"({"errors":{"messages":[]}})", true, 0},
      {R"({"errors":{"messages":[{"code":"A"},{"code":"B"}]}})", true, 2},
  };
  for (const Case& c : cases) {
    const auto r = Read<PromoCodeResponse::RootObject>(c.json);
    EXPECT_EQ(r.errors.messages.has_value(), c.present) << c.json;
    // value_or turns an absent list into an empty one, so rows one to five all count 0 here; the
    // check above is what separates them.
    EXPECT_EQ(r.errors.messages.value_or(std::vector<Base::Message>{}).size(), c.count) << c.json;
    // The cast is needed to reach the envelope's list, because the reply's own errors member hides
    // it.
    EXPECT_EQ(static_cast<const BaseRootObject&>(r).errors.messages.size(), c.count) << c.json;
  }
}

// In these replies payload.message is plain text, not the object with code and message that the
// link reply carries.
TEST(RewardReplies, MapEveryField) {
  auto bonus = Read<EndOfChapterVideoBonusResponse::RootObject>(
      R"({"payload":{"message":"doubled","user":{"id":7,"soft_currency":80}}})");
  EXPECT_EQ(bonus.payload.message, "doubled");
  EXPECT_EQ(bonus.payload.user.soft_currency, 80);

  // The two offers differ in id, reward and timer, so a mix-up of videoReward and gift would show.
  auto bank = Read<PostRewardResponse::RootObject>(R"({"payload":{"user":{"id":7,"hard_currency":9},"message":"m",
      "videoReward":{"id":2,"label":"Video","reward":3,"is_active":false,"timer":600},
      "gift":{"id":5,"label":"Gift","reward":1,"is_active":true,"timer":3600}}})");
  EXPECT_EQ(bank.payload.user.hard_currency, 9);
  EXPECT_EQ(bank.payload.message, "m");
  EXPECT_EQ(bank.payload.videoReward.id, 2);
  EXPECT_EQ(bank.payload.videoReward.reward, 3);
  EXPECT_EQ(bank.payload.videoReward.timer, 600);
  EXPECT_EQ(bank.payload.gift.id, 5);
  EXPECT_TRUE(bank.payload.gift.is_active);
  EXPECT_EQ(bank.payload.gift.timer, 3600);

  auto offer = Read<OfferGiftClaimResponse::RootObject>(R"({"payload":{"user":{"id":7,"hard_currency":4}}})");
  EXPECT_EQ(offer.payload.user.hard_currency, 4);
}

TEST(HouseAdReply, MapsEveryField) {
  // The three target addresses are all different, so a value read into the wrong one fails.
  auto reply = Read<RewardedBackfillResponse::RootObject>(R"({"payload":{"title":"New story","icon":"https://cdn/i.png",
      "media":{"type":"image","portrait":"https://cdn/p.png","landscape":"https://cdn/l.png"},
      "button":{"text":"Play now","color":"#FF0000"},
      "target":{"type":"external","url":{"adjust":"https://app.adjust/x","android":"market://details?id=x",
                "ios":"https://apps.apple/x"},"gameId":12},
      "timer":5}})");
  const auto& p = reply.payload;
  EXPECT_EQ(p.title, "New story");
  EXPECT_EQ(p.icon, "https://cdn/i.png");
  EXPECT_EQ(p.media.type, "image");
  EXPECT_EQ(p.media.portrait, "https://cdn/p.png");
  EXPECT_EQ(p.media.landscape, "https://cdn/l.png");
  EXPECT_EQ(p.button.text, "Play now");
  EXPECT_EQ(p.button.color, "#FF0000");
  EXPECT_EQ(p.target.type, "external");
  EXPECT_EQ(p.target.url.adjust, "https://app.adjust/x");
  EXPECT_EQ(p.target.url.android, "market://details?id=x");
  EXPECT_EQ(p.target.url.ios, "https://apps.apple/x");
  EXPECT_EQ(p.target.gameId, 12);
  EXPECT_EQ(p.timer, 5);
}

// Landscape is chosen only when the width is strictly greater: 1001x1000 gives L, while the square
// 1000x1000 and the empty 0x0 give P.
TEST(HouseAdReply, PictureByScreenShape) {
  RewardedBackfillResponse::Media media;
  media.portrait = "P";
  media.landscape = "L";
  struct Case {
    int width, height;
    const char* picture;
  };
  const Case cases[] = {{1080, 1920, "P"}, {1000, 1000, "P"}, {1001, 1000, "L"}, {1920, 1080, "L"}, {0, 0, "P"}};
  for (const Case& c : cases) EXPECT_EQ(media.PictureFor(c.width, c.height), c.picture) << c.width << "x" << c.height;
}

// An internal target gives no address, whatever its URLs hold. For other types the adjust address
// comes first, then the Android one, then an empty string.
TEST(HouseAdReply, AddressOfTheTarget) {
  struct Case {
    const char* type;
    const char* adjust;
    const char* android;
    const char* opens;
  };
  const Case cases[] = {
      {"external", "https://adj", "market://a", "https://adj"},
      {"external", "", "market://a", "market://a"},
      {"", "", "market://a", "market://a"}, // any type but "internal" leaves the app
      {"store", "", "", ""},
      {"internal", "https://adj", "market://a", ""},
  };
  for (const Case& c : cases) {
    RewardedBackfillResponse::Target target;
    target.type = c.type;
    target.url.adjust = c.adjust;
    target.url.android = c.android;
    // Set in every case and expected in none: the "store" row must give an empty string and not
    // fall back to this address.
    target.url.ios = "https://ios";
    EXPECT_EQ(target.AddressToOpen(), c.opens) << c.type << " " << c.adjust;
  }
}

// The whole text is compared, so the order of the keys, their spelling and the kind of each value
// are part of the check. The braces fill members by position, so reordering a record's members
// changes what these lines send.
TEST(AccountBodies, ExactText) {
  EXPECT_EQ(Write(LinkAccountResponse::AssignFbInputParams{"fb-1", "a@b.c", "Ana", 2, "android"}),
            R"({"facebook_id":"fb-1","email":"a@b.c","username":"Ana","language_id":2,"platform":"android"})");
  EXPECT_EQ(Write(LinkAccountResponse::LoginAppleInputParams{"ap-1", "a@b.c", "Ana B", "id-tok", "code", 7, "android"}),
            R"({"apple_id":"ap-1","email":"a@b.c","name":"Ana B","identity_token":"id-tok","auth_code":"code",)"
            R"("language_id":7,"platform":"android"})");
  LoginResponse::ChangeLanguageInputParams language;
  language.platform = "android";
  // Text here, so it is written in quotes; the two sign-in bodies above write language_id as a
  // bare number.
  language.language_id = "2";
  language.locale_code = "fr-FR";
  EXPECT_EQ(Write(language), R"({"platform":"android","language_id":"2","locale_code":"fr-FR"})");
  // The value holds bare quotes. The raw literal on the right shows the backslashes the writer
  // must add.
  EXPECT_EQ(Write(PromoCodeResponse::InputParams{"SPRING \"24\""}), R"({"promoteCode":"SPRING \"24\""})");
  EXPECT_EQ(Write(OfferGiftClaimResponse::InputParams{12}), R"({"label":12})");
}
