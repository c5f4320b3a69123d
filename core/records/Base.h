#pragma once

#include <string>
#include <vector>

namespace fk {

// Records shared by every server reply: the envelope's parts, the callback
// command and the server's user record. Field names are the JSON keys.
namespace Base {

struct Message {
  std::string code;
  std::string message;
};

struct Errors {
  std::vector<Message> messages;
};

// Payload of a callback command; each kind reads only some fields.
struct Data {
  std::string id;
  std::string ui;
};

struct UserExperience {
  int current = 0;
  int next_level = 0;
};

struct User {
  int id = 0;
  std::string username;
  std::string udid;
  std::string email;
  std::string picture;
  std::string share_code;
  int guests_step = 0;
  int email_enabled = 0;
  int notifications_enabled = 0;
  int gdpr_enabled = 0;
  int app_rated = 0;
  int soft_currency = 0;
  int soft_currency_bonus = 0;
  int hard_currency = 0;
  int cash_currency = 0;
  std::string rewards;   // any JSON value, kept as its text
  std::string app_infos; // any JSON value
  std::string os_infos;  // any JSON value
  std::string platform;
  std::string app_version;
  int language_id = 0;
  int country_id = 0;
  UserExperience experience;
  int level = 0;
};

} // namespace Base

// One server command riding on a reply.
struct Callback {
  std::string type;
  Base::Data data;
};

// The envelope every reply record derives from.
struct BaseRootObject {
  std::string status;
  std::string platform;
  std::string version;
  Base::Errors errors;
  std::vector<Callback> callbacks;
};

} // namespace fk
