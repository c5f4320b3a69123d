/*
 * Turns a failure into plain text and posts it as a JSON body, once, ignoring the reply. The Send
 * overloads form a chain: the one taking a response picks out status and body, the next builds the
 * HTTP failure text, and the last adds app and device details and posts. The signed-in user is
 * looked up separately for the id in the text and for the authorization header, and a report still
 * goes out without one.
 */
#include "ui/ErrorReporting.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/RestApi.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/json/Json.h"

namespace fk {

namespace {

// Null until the manager, its game data and a user all exist, so a report can be built before
// sign-in. The pointer leads into the manager's own data: use it at once, don't keep it.
const UserProfile* SignedInUser() {
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->User) return nullptr;
  return &*root->gameData->User;
}

// Sign-in and account linking carry the device id and account credentials.
bool CarriesCredentials(const std::string& uri) {
  // The end of the uri is compared, so any host or path prefix fits. A new call that sends
  // credentials must be added here, or its body and reply will be quoted in reports.
  return uri.ends_with("auth/join") || uri.ends_with("users/current/assign/fb") ||
         uri.ends_with("users/current/assign/apple");
}

} // namespace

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
  return text;
}

std::string ErrorReporting::BuildHttpFailureText(const CSRequestHelper& request, long long nStatusCode,
                                                 const std::string& errorType, const std::string* stringData) {
  const bool redacted = CarriesCredentials(request.Uri);
  std::string text = "URL: " + request.Uri + NEW_LINE;
  // A redacted request keeps its BODY line, but empty. Further down, redacted data and a missing
  // reply both print "null", while an empty reply prints a blank line.
  text += "BODY: " + (redacted ? std::string() : request.BodyString) + NEW_LINE;
  text += "METHOD: " + request.Method + NEW_LINE;
  text += "Status Code: " + std::to_string(nStatusCode) + NEW_LINE;
  text += "Error Type: " + errorType + NEW_LINE;
  text += std::string("Data: ") + NEW_LINE;
  text += (redacted || !stringData ? std::string("null") : *stringData) + NEW_LINE;
  return text;
}

void ErrorReporting::Send(const std::string& msg) {
  // Building the text, writing the JSON and starting the request all sit inside the try, so a
  // standard exception from any of them ends in a log line and does not reach the caller, who is
  // already handling a failure.
  try {
    const std::string body = engine::json::Write(ErrorReport{BuildReportText(msg)});
    // The report may quote request bodies: the device log gets its size only.
    engine::Log::Info("Error Message posting to server = (" + std::to_string(body.size()) + " bytes)");
    engine::http::Request request;
    request.url = RestApi::PostAPI_ReportError();
    request.method = "POST";
    request.body = body;
    request.headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
    if (const UserProfile* user = SignedInUser(); user && user->AuthToken && !user->AuthToken->empty())
      request.headers.emplace_back("Authorization", "Bearer " + *user->AuthToken);
    // The empty callback drops the outcome, so a failed post does not set off another report.
    engine::App::Get().GetHttpClient().Send(std::move(request), [](const engine::http::Response&) {});
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("@@@ error report not sent: ") + error.what());
  }
}

void ErrorReporting::Send(const CSRequestHelper& request, long long nStatusCode, const std::string& errorType,
                          const std::string* stringData) {
  Send(BuildHttpFailureText(request, nStatusCode, errorType, stringData));
}

void ErrorReporting::Send(const CSRequestHelper& request, const engine::http::Response* response,
                          std::string errorType) {
  // The exception text joins the error type on a new line, and does so whether or not a reply came
  // as well.
  if (response && response->error) errorType += std::string(NEW_LINE) + "HTTPRequest.Exception: " + response->errorMessage;
  // Without a reply the status is written as 0 and the data as "null".
  if (response && response->hasReply)
    Send(request, response->status, errorType, &response->body);
  else
    Send(request, 0, errorType, nullptr);
}

} // namespace fk
