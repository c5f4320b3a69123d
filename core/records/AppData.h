#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/Base.h"

namespace fk {

// The start-up payload of "auth/join".
namespace AppData {

struct Gift {
  int id = 0;
  bool is_active = false;
};

struct VideoReward {
  int id = 0;
  bool is_active = false;
};

struct OffersItem {
  std::string name;
  std::string type;
  std::vector<Gift> gifts;
  std::vector<VideoReward> videoRewards;
};

struct Offers {
  std::string title;
  std::vector<OffersItem> items;
};

struct Screens {
  Offers offers;
};

struct Payload {
  std::string token;
  std::optional<Base::User> user;
  Screens screens;
};

struct RootObject : BaseRootObject {
  Payload payload;
};

} // namespace AppData
} // namespace fk
