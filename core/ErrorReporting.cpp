/*
 * Builds plain-text error reports and posts them to the server as JSON. The Send overloads for
 * requests and soft errors put their text together and hand it to the one taking a string, where
 * device and user lines are added, secrets are replaced and the request goes out. Exceptions
 * derived from std::exception raised while posting end in the device log, so reporting an error
 * does not raise another. The disk check is separate: it asks the player whether to quit when free
 * space is low.
 */
#include "core/ErrorReporting.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/PlayerNotices.h"
#include "core/api/RestApi.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/fs/Files.h"
#include "engine/json/Json.h"

namespace fk {

namespace {

// Null before sign-in and when there is no game manager. The pointer leads into the manager's own
// data, so use it at once and do not keep it.
const UserProfile* SignedInUser() {
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->User) return nullptr;
  return &*root->gameData->User;
}

// Sign-in and account linking carry the device id and account credentials.
bool CarriesCredentials(const std::string& uri) {
  // Only the end of the URI is compared, so it does not matter whether a server base stands in
  // front.
  return uri.ends_with("auth/join") || uri.ends_with("users/current/assign/fb") ||
         uri.ends_with("users/current/assign/apple");
}

// Shorter values are not taken for secrets: replacing them would garble the report.
constexpr std::size_t kMinSecretLength = 6;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// How many bytes of `text` from `at` spell the character `wanted`: itself, or
// any JSON escape of it ("\/", "\n", "\u0061"...); 0 when they do not.
std::size_t SpelledAt(std::string_view text, std::size_t at, char wanted) {
  if (at >= text.size()) return 0;
  // A backslash in the text is taken as the start of an escape, so a backslash in a secret is
  // matched by two of them and not by one.
  if (text[at] != '\\') return text[at] == wanted ? 1 : 0;
  if (at + 1 >= text.size()) return 0;
  // Pairs of the letter after the backslash and the character it stands for; the loop steps by two
  // to stay on the letters.
  static constexpr std::string_view kShort = "\"\"\\\\//b\bf\fn\nr\rt\t";
  for (std::size_t i = 0; i + 1 < kShort.size(); i += 2)
    if (text[at + 1] == kShort[i]) return kShort[i + 1] == wanted ? 2 : 0;
  if (text[at + 1] != 'u' || at + 6 > text.size()) return 0;
  int code = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return 0;
    code = code * 16 + digit;
  }
  return code < 0x80 && code == static_cast<unsigned char>(wanted) ? 6 : 0;
}

// The length of `secret` spelled from `at` with any mix of literal and escaped characters; 0 when it is not there.
std::size_t SecretAt(std::string_view text, std::size_t at, std::string_view secret) {
  // Counts bytes of the text, not of the secret: "a/b" written as "a\/b" gives 1 + 2 + 1 = 4,
  // which is how far Redact has to skip.
  std::size_t length = 0;
  for (char c : secret) {
    const std::size_t n = SpelledAt(text, at + length, c);
    if (n == 0) return 0;
    length += n;
  }
  return length;
}

// Replaces every occurrence of the signed-in user's token and of the device id,
// also where JSON text spells them with escapes (a server may write "\/").
std::string Redact(std::string text) {
  // The device id is replaced even when nobody is signed in; the user's values join it only when
  // there is a user.
  std::vector<std::string> secrets{engine::App::Get().GetDevice().DeviceId()};
  if (const UserProfile* user = SignedInUser()) {
    secrets.push_back(user->UDID);
    if (user->AuthToken) secrets.push_back(*user->AuthToken);
  }
  const std::string_view mark = ErrorReporting::kRedacted;
  for (const std::string& secret : secrets) {
    // This also skips empty values, such as an unset token.
    if (secret.size() < kMinSecretLength) continue;
    std::string out;
    out.reserve(text.size());
    // Each secret gets its own pass over the result of the pass before. After a match the scan
    // goes on behind it, so the mark just written is not searched again for the same secret.
    for (std::size_t at = 0; at < text.size();) {
      if (const std::size_t length = SecretAt(text, at, secret)) {
        out += mark;
        at += length;
      } else {
        out += text[at++];
      }
    }
    text = std::move(out);
  }
  return text;
}

} // namespace

std::string ErrorReporting::CutReply(std::string body) {
  if (body.size() <= kMaxReplyBytes) return body;
  // This index is the first byte to be dropped, and it exists because the body is longer than the
  // limit. If it is a UTF-8 continuation byte, the cut moves back to the start of that character:
  // a three-byte character starting one byte before the limit goes as a whole. The mark is added
  // after the cut, so the result may exceed the limit by its length.
  std::size_t cut = kMaxReplyBytes;
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
  body.resize(cut);
  return body + kCutMark;
}

std::string ErrorReporting::BuildReportText(const std::string& msg) {
  engine::Device& device = engine::App::Get().GetDevice();
  std::string text = msg + NEW_LINE;
  text += NEW_LINE;
  text += "App Version: " + device.AppVersion() + NEW_LINE;
  text += "Device: " + device.Model() + NEW_LINE;
  text += "OS Version: " + device.OperatingSystem() + NEW_LINE;
  text += NEW_LINE;
  text += "buildVersion: " + Config::GetString("buildVersion");
  if (const UserProfile* user = SignedInUser()) {
    text += NEW_LINE;
    text += NEW_LINE;
    text += "User ID: " + std::to_string(user->UserID);
  }
  // Redacting comes last so that it covers the caller's message as well as the lines added here.
  // The numeric user id is not among the secrets and stays readable.
  return Redact(std::move(text));
}

std::string ErrorReporting::BuildHttpFailureText(const CSRequestHelper& request, long long nStatusCode,
                                                 const std::string& errorType, const std::string* stringData) {
  // For these requests neither side is quoted: the body line stays blank and the reply reads
  // "null".
  const bool redacted = CarriesCredentials(request.Uri);
  std::string text = "URL: " + request.Uri + NEW_LINE;
  // The request body goes in as it is; its secrets are replaced later, when Send passes the whole
  // text through BuildReportText.
  text += "BODY: " + (redacted ? std::string() : request.BodyString) + NEW_LINE;
  text += "METHOD: " + request.Method + NEW_LINE;
  text += "Status Code: " + std::to_string(nStatusCode) + NEW_LINE;
  text += "Error Type: " + errorType + NEW_LINE;
  text += std::string("Data: ") + NEW_LINE;
  // Redact has to run before CutReply. A cut through the middle of a token would leave a first
  // half that no longer matches the secret and would stay in the report.
  text += (redacted || !stringData ? std::string("null") : CutReply(Redact(*stringData))) + NEW_LINE;
  return text;
}

// Callers are often handling a failure already, so a report that cannot be built or sent ends as a
// warning instead of an exception.
void ErrorReporting::Send(const std::string& msg) {
  try {
    const std::string body = engine::json::Write(ErrorReport{BuildReportText(msg)});
    // The report may quote request bodies: the device log gets its size only.
    engine::Log::Info("Error Message posting to server = (" + std::to_string(body.size()) + " bytes)");
    engine::http::Request request;
    request.url = RestApi::PostAPI_ReportError();
    request.method = "POST";
    request.body = body;
    request.headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
    // Without a token the report still goes out, just without the Authorization header.
    if (const UserProfile* user = SignedInUser(); user && user->AuthToken && !user->AuthToken->empty())
      request.headers.emplace_back("Authorization", "Bearer " + *user->AuthToken);
    // The answer is ignored, so a failed report does not trigger a report about itself.
    engine::App::Get().GetHttpClient().Send(std::move(request), [](const engine::http::Response&) {});
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("@@@ error report not sent: ") + error.what());
  }
}

void ErrorReporting::Send(const CSRequestHelper& request, long long nStatusCode, const std::string& errorType,
                          const std::string* stringData) {
  Send(BuildHttpFailureText(request, nStatusCode, errorType, stringData));
}

// errorType is taken by value because the transport error is appended to it. A null response, or
// one without a reply, is reported with status 0 and "null" as its data.
void ErrorReporting::Send(const CSRequestHelper& request, const engine::http::Response* response,
                          std::string errorType) {
  if (response && response->error)
    errorType += std::string(NEW_LINE) + "HTTPRequest.Exception: " + response->errorMessage;
  if (response && response->hasReply)
    Send(request, response->status, errorType, &response->body);
  else
    Send(request, 0, errorType, nullptr);
}

void ErrorReporting::SendSoftErrorInfo(const std::string& error, const std::string& message) {
  Send("Try/Catch error: " + error + NEW_LINE + message);
}

// The text ends in a line break, so more text can be appended directly.
std::string ErrorReporting::BuildSoftError_GameInfo(int game_id, int chapter_id, const std::string& chapter_slug,
                                                    int sequence_no, int plan_no, int dialog_no) {
  return "Game ID: " + std::to_string(game_id) + " Chapter ID: " + std::to_string(chapter_id) +
         " Chapter Slug: " + chapter_slug + NEW_LINE + "Seq: " + std::to_string(sequence_no) +
         " Plan: " + std::to_string(plan_no) + " Dialog: " + std::to_string(dialog_no) + NEW_LINE;
}

std::string ErrorReporting::BuildSoftError_ExceptionInfo(const std::exception& exception) {
  return std::string("Exception: ") + exception.what() + NEW_LINE + "Stacktrace: " + NEW_LINE;
}

void ErrorReporting::CheckDiskIfLow() {
  try {
    // Only the measuring needs this try block; the overload it calls catches its own exceptions.
    CheckDiskIfLow(engine::fs::FreeSpaceBytes(engine::App::Get().DataDir()));
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("@@@ free space check failed: ") + error.what());
  }
}

void ErrorReporting::CheckDiskIfLow(std::optional<std::uintmax_t> freeBytes) {
  try {
    // An unknown amount of free space asks nothing. The division drops the remainder, so
    // 10,000,000 bytes count as 9 megabytes, and exactly kLowDiskMegabytes is still enough.
    if (!freeBytes || *freeBytes / (1024 * 1024) >= kLowDiskMegabytes) return;
    LocalizationManager& texts = LocalizationManager::Instance();
    // The text also identifies the dialog for IsShowing, so the same string has to go to both
    // calls.
    const std::string text = texts.GetValueForKey("DISK_SPACE_ALERT_TEXT");
    // Checked before every stored download: not asked again while it is asked.
    if (PlayerNotices::Get().IsShowing(text)) return;
    PlayerNotices::Get().ShowDialogYesNo(
        texts.GetValueForKey("DISK_SPACE_ALERT_TITLE"), text,
        [](int answer) {
          // Only the yes answer quits; after another answer the app runs on, and a later check may
          // ask again.
          if (answer == PlayerNotices::DIALOG_YES) engine::App::Get().Quit();
        },
        true, "-", "-");
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("@@@ low disk dialog failed: ") + error.what());
  }
}

std::string ErrorReporting::BuildMediationExceptionText(const std::string& failureMessage, const std::string& adType) {
  return std::string("***Mediation Exception***") + NEW_LINE + "Failure Reason: " + failureMessage + NEW_LINE +
         "Ad Type: " + adType + NEW_LINE;
}

std::string ErrorReporting::BuildVideoFailureText(const std::string& failureMessage) {
  return "Video Failure Reason: " + failureMessage + NEW_LINE;
}

// A missing exception message is printed as the word "null", which keeps it apart from an empty
// one.
std::string ErrorReporting::BuildAssetCacheErrorText(const std::string& errorType,
                                                     const std::string* exceptionMessage) {
  return std::string("Resulting Exception: ") + NEW_LINE + (exceptionMessage ? *exceptionMessage : "null") + NEW_LINE +
         "Error Type: " + errorType + NEW_LINE;
}

// Built, not posted: the reporting server gets none of these three.
void ErrorReporting::SendMediationException(const std::string& failureMessage, const std::string& adType) {
  (void)BuildMediationExceptionText(failureMessage, adType);
}

// Building the text has no side effects, so a call leaves nothing in the device log either.
void ErrorReporting::SendVideoFailure(const std::string& failureMessage) {
  (void)BuildVideoFailureText(failureMessage);
}

void ErrorReporting::SendAssetCacheError(const std::string& errorType, const std::string* exceptionMessage) {
  (void)BuildAssetCacheErrorText(errorType, exceptionMessage);
}

} // namespace fk
