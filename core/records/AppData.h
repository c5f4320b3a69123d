#pragma once

#include <optional>
#include <string>

#include "core/records/AppDataRecords.h"
#include "core/records/BaseRootObject.h"

namespace fk {
namespace AppData {

struct Payload {
  std::string token;
  std::optional<Base::User> user;
  Screens screens;
  GameConfig config;
  UserAdProfile userAdProfile;
  Preload preload;
  template <class V> void Fields(V& v) {
    v("token", token);
    v("user", user);
    v("screens", screens);
    v("config", config);
    v("userAdProfile", userAdProfile);
    v("preload", preload);
  }
};

// The reply of "auth/join".
struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

// The body of "auth/join".
struct InputParams {
  std::string udid;
  int language_id = 0;
  std::string platform;
  std::string gameId; // the story id of a deferred deep link; empty without one
  std::string adjust_id;
  std::string app_version;
  template <class V> void Fields(V& v) {
    v("udid", udid);
    v("language_id", language_id);
    v("platform", platform);
    v("gameId", gameId);
    v("adjust_id", adjust_id);
    v("app_version", app_version);
  }
};

// The body of "share".
struct ShareInputParams {
  std::string match_id, profile_id, chapter_id, game_id;
  template <class V> void Fields(V& v) {
    v("match_id", match_id);
    v("profile_id", profile_id);
    v("chapter_id", chapter_id);
    v("game_id", game_id);
  }
};

} // namespace AppData
} // namespace fk
