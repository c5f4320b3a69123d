#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/AppDataRecords.h"
#include "core/records/Base.h"
#include "core/records/BaseRootObject.h"

// Account linking and the language, the promo code, the rewards and the house ad.
namespace fk {

namespace LinkAccountResponse {

// The bodies carry the stored locale id (1 English ... 7 Russian) and the platform word.
struct AssignFbInputParams {
  std::string facebook_id;
  std::string email;
  std::string username;
  int language_id = 0;
  std::string platform;
  template <class V> void Fields(V& v) {
    v("facebook_id", facebook_id);
    v("email", email);
    v("username", username);
    v("language_id", language_id);
    v("platform", platform);
  }
};

struct LoginAppleInputParams {
  std::string apple_id;
  std::string email;
  std::string name;
  std::string identity_token;
  std::string auth_code;
  int language_id = 0;
  std::string platform;
  template <class V> void Fields(V& v) {
    v("apple_id", apple_id);
    v("email", email);
    v("name", name);
    v("identity_token", identity_token);
    v("auth_code", auth_code);
    v("language_id", language_id);
    v("platform", platform);
  }
};

// The account after linking; both go to the root's user refresh.
struct Data {
  Base::User user;
  std::string token; // the bearer token from now on
  template <class V> void Fields(V& v) {
    v("user", user);
    v("token", token);
  }
};

struct Payload {
  Base::Message message; // a non-blank code: linked, and the success dialog's text key
  Data data;
  template <class V> void Fields(V& v) {
    v("message", message);
    v("data", data);
  }
};

// Which account a link is for: the dialogs' keys differ.
enum class Network { Facebook, Apple };

// The text keys of the dialog that ends a link attempt.
struct Dialog {
  std::string title;
  std::string text;
  bool operator==(const Dialog&) const = default;
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
  bool IsLinked() const;
  // Success: the network's success title over the reply's code. Failure: its
  // error title over the first error's code, or its generic error text when
  // the reply lists none.
  Dialog GetDialog(Network network) const;
};

} // namespace LinkAccountResponse

namespace LoginResponse {

// The part of the sign-in bodies the language body shares.
struct InputParams {
  std::string platform;
  template <class V> void Fields(V& v) { v("platform", platform); }
};

struct ChangeLanguageInputParams : InputParams {
  std::string language_id; // the locale id's decimal digits, as text
  std::string locale_code; // for example "fr-FR"
  template <class V> void Fields(V& v) {
    InputParams::Fields(v);
    v("language_id", language_id);
    v("locale_code", locale_code);
  }
};

} // namespace LoginResponse

namespace PromoCodeResponse {

struct InputParams {
  std::string promoteCode; // as typed
  template <class V> void Fields(V& v) { v("promoteCode", promoteCode); }
};

struct Reward {
  int amount = 0;
  std::string type;
  template <class V> void Fields(V& v) {
    v("amount", amount);
    v("type", type);
  }
};

struct Payload {
  Reward reward;
  Base::User user;
  template <class V> void Fields(V& v) {
    v("reward", reward);
    v("user", user);
  }
};

// The envelope's errors as the promo screen reads them: a reply without a list differs from one with an empty list.
struct Errors {
  std::optional<std::vector<Base::Message>> messages;
  template <class V> void Fields(V& v) { v("messages", messages); }
};

struct RootObject : BaseRootObject {
  // Read from the same key as the envelope's `errors`, which it hides: the
  // envelope's stays filled for code that takes the reply as an envelope.
  Errors errors;
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("errors", errors);
    v("payload", payload);
  }
};

} // namespace PromoCodeResponse

namespace EndOfChapterVideoBonusResponse {

struct Payload {
  std::string message;
  Base::User user; // applied to the stats on a 200 only
  template <class V> void Fields(V& v) {
    v("message", message);
    v("user", user);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace EndOfChapterVideoBonusResponse

// The bank's video reward and free gift.
namespace PostRewardResponse {

struct Payload {
  Base::User user;
  std::string message;
  AppData::VideoReward videoReward; // after a video: its timer restarts the tile's countdown
  AppData::Gift gift;               // after a free gift: the same
  template <class V> void Fields(V& v) {
    v("user", user);
    v("message", message);
    v("videoReward", videoReward);
    v("gift", gift);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace PostRewardResponse

namespace OfferGiftClaimResponse {

struct InputParams {
  int label = 0; // the id of the offer's product entry
  template <class V> void Fields(V& v) { v("label", label); }
};

struct Payload {
  Base::User user;
  template <class V> void Fields(V& v) { v("user", user); }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace OfferGiftClaimResponse

// The house-ad interstitial.
namespace RewardedBackfillResponse {

struct Media {
  std::string type;
  std::string portrait;  // for a screen at least as tall as wide
  std::string landscape; // for a screen wider than tall
  template <class V> void Fields(V& v) {
    v("type", type);
    v("portrait", portrait);
    v("landscape", landscape);
  }
  const std::string& PictureFor(int screenWidth, int screenHeight) const {
    return screenWidth > screenHeight ? landscape : portrait;
  }
};

struct ButtonConfig {
  std::string text;
  std::string color; // the label's colour code
  template <class V> void Fields(V& v) {
    v("text", text);
    v("color", color);
  }
};

struct Url {
  std::string adjust; // the tracking link, preferred when not empty
  std::string android;
  std::string ios;
  template <class V> void Fields(V& v) {
    v("adjust", adjust);
    v("android", android);
    v("ios", ios);
  }
};

struct Target {
  std::string type; // "internal" keeps the player in the app
  Url url;
  int gameId = 0;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("url", url);
    v("gameId", gameId);
  }
  // The address the action opens; empty for an internal target.
  std::string AddressToOpen() const {
    if (type == "internal") return {};
    return url.adjust.empty() ? url.android : url.adjust;
  }
};

struct Payload {
  std::string title;
  std::string icon;
  Media media;
  ButtonConfig button;
  Target target;
  int timer = 0; // seconds before the close button replaces the countdown
  template <class V> void Fields(V& v) {
    v("title", title);
    v("icon", icon);
    v("media", media);
    v("button", button);
    v("target", target);
    v("timer", timer);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace RewardedBackfillResponse

} // namespace fk
