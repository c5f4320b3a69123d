#include "core/api/ClientServerManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/PlayerNotices.h"
#include "core/ScreenRequests.h"
#include "engine/App.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace fk {

namespace {

// The fallback host of a retry is the start-up payload's entry for its attempt
// number: MAX_ATTEMPTS + 1 less the retries left when the number is taken. A
// transport failure or an unreadable reply spends its retry first, so it uses
// attempts 2 to 6; a server error takes the number before spending, 1 to 5.
// The server's table is written for both, so both are kept.
int FallbackAttempt(int retriesLeft) { return CSRequestHelper::MAX_ATTEMPTS + 1 - retriesLeft; }

bool Contains(const std::string& text, const char* needle) { return text.find(needle) != std::string::npos; }

// The same without regard to ASCII case; needle in lower case. Reads the text in place: a reply may be megabytes.
bool ContainsIgnoringCase(std::string_view text, std::string_view needle) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                     [&](char a, char b) { return lower(a) == b; }) != text.end();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Main thread only, like every call.
ClientServerManager::CallCounts counts;

void ShowErrorNetwork() { PlayerNotices::Get().ShowErrorNetwork(); }

engine::Routine SendAfter(std::function<void()> send, double delaySeconds) {
  co_await engine::Seconds(delaySeconds);
  send();
}

} // namespace

std::string ClientServerManager::ValidateMethod(const std::string& method) {
  if (method.empty()) {
    engine::Log::Error("Request Method should not be NULL!!!");
    throw RequestMethodError(RequestMethodError::Kind::InvalidOperation, "Request Method should not be NULL!!!");
  }
  std::string verb = method;
  std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char c) { return std::toupper(c); });
  if (verb == "GET" || verb == "POST" || verb == "PUT" || verb == "DELETE") return verb;
  if (verb == "HEAD" || verb == "OPTIONS" || verb == "TRACE" || verb == "CONNECT")
    throw RequestMethodError(RequestMethodError::Kind::NotSupported, "Specified Method not Supported!!!");
  throw RequestMethodError(RequestMethodError::Kind::Format, "Unidentified Request Method!!!");
}

ClientServerManager::Call::Call() {
  ++counts.sent;
  ++counts.waiting;
}

ClientServerManager::Call::~Call() {
  if (!ended) --counts.waiting; // dropped without ending: sent no longer adds up
}

ClientServerManager::CallCounts ClientServerManager::Counts() { return counts; }

void ClientServerManager::Awake() { GetObject().DontDestroyOnLoad(); }

void ClientServerManager::StartSend(std::shared_ptr<Call> call, double delaySeconds) {
  ClientServerManager* host = Instance();
  if (!host) {
    engine::Log::Error("@@@ ClientServerManager is missing from the scene: " + call->request.Uri + " not sent");
    EndWithoutHandler(*call);
    return;
  }
  host->StartRoutine(SendAfter([call] { Send(call); }, delaySeconds));
}

void ClientServerManager::EnqueueInOrder(std::shared_ptr<Call> call) {
  if (ClientServerManager* host = Instance()) {
    if (host->inOrderBusy_) {
      host->inOrderWaiting_.push_back(std::move(call));
      return;
    }
    host->inOrderBusy_ = true;
  }
  StartSend(std::move(call), 0); // without a pipeline it ends there at once
}

void ClientServerManager::Ended(Call& call) {
  if (std::exchange(call.ended, true)) {
    ++counts.endedTwice;
    engine::Log::Error("@@@ ClientServerManager: " + call.request.Uri + " ended twice");
    return;
  }
  ++counts.ended;
  --counts.waiting;
  ClientServerManager* host = Instance();
  if (!call.inOrder || !host) return;
  if (host->inOrderWaiting_.empty()) {
    host->inOrderBusy_ = false;
    return;
  }
  std::shared_ptr<Call> next = std::move(host->inOrderWaiting_.front());
  host->inOrderWaiting_.pop_front();
  StartSend(std::move(next), 0);
}

void ClientServerManager::Send(const std::shared_ptr<Call>& call) {
  const CSRequestHelper& r = call->request;
  engine::http::Request request;
  request.url = r.Uri;
  request.method = call->method;
  request.connectTimeoutSeconds = r.Timeout;
  request.totalTimeoutSeconds = r.Timeout;
  if (r.Headers)
    for (const auto& [name, value] : *r.Headers) request.headers.emplace_back(name, value);
  if (call->method != "GET") {
    request.body = r.BodyString;
    request.headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
  }
  engine::Log::Info("@@@ " + call->method + " " + r.Uri);
  engine::App::Get().GetHttpClient().Send(
      std::move(request), [call](const engine::http::Response& response) { OnCompleted(call, response); });
}

bool ClientServerManager::IsMalformed(const engine::http::Response& response) {
  if (!response.hasReply) return true;
  auto types = response.HeaderValues("Content-Type");
  if (types.empty()) return true;
  const std::string& body = response.body;
  if (body.empty()) return true;
  bool json = std::any_of(types.begin(), types.end(), [](const std::string& t) { return t == "application/json"; });
  return !json && ContainsIgnoringCase(body, "<html") && ContainsIgnoringCase(body, "<iframe") &&
         ContainsIgnoringCase(body, "miner");
}

void ClientServerManager::ReplaceAddressWithFallback(CSRequestHelper& request, int attempt) {
  if (!request.UriCopy) request.UriCopy = request.Uri;
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->appData) return;
  const std::string base = Config::GetString("apiUrlBase");
  // The entries name the base URL without its scheme; the base's own scheme
  // (https in every shipped configuration) goes in front.
  const std::string scheme = base.starts_with("http://") ? "http://" : "https://";
  for (const auto& entry : root->gameData->appData->config.fallback.api)
    if (entry.attempt == attempt) request.Uri = ReplaceAll(*request.UriCopy, base, scheme + entry.url);
}

void ClientServerManager::Retry(const std::shared_ptr<Call>& call, int attempt) {
  ReplaceAddressWithFallback(call->request, attempt);
  engine::Log::Info("Retrying.. => " + call->request.Uri);
  StartSend(call, Config::GetFloat("retryDelay"));
}

void ClientServerManager::GiveUp(Call& call) {
  ShowErrorNetwork();
  EndWithoutHandler(call);
}

void ClientServerManager::EndWithoutHandler(Call& call) {
  // Once: a call cannot end twice.
  if (auto onGaveUp = std::exchange(call.onGaveUp, nullptr)) engine::Guarded("request gave up", onGaveUp);
  Ended(call);
}

void ClientServerManager::OnCompleted(const std::shared_ptr<Call>& call, const engine::http::Response& response) {
  CSRequestHelper& r = call->request;
  const bool malformed = IsMalformed(response);

  if (malformed || response.error) {
    // The reason, as the transfer gives it (a refused certificate, a reset, a time-out): the URL has no secrets.
    if (response.error) engine::Log::Warning("@@@ " + call->method + " " + r.Uri + " failed: " + response.errorMessage);
    if (r.retryCounter > 0) {
      --r.retryCounter;
      Retry(call, FallbackAttempt(r.retryCounter));
      return;
    }
    if (malformed) ErrorReporting::Send(r, &response, "Malformed Response = ");
    GiveUp(*call);
    return;
  }

  const int status = response.status;
  const bool proxyPage = status == 400 && Contains(response.body, "<html") && Contains(response.body, "cloudflare") &&
                         Contains(response.body, "400");
  if (status >= 500 || (status >= 403 && status <= 405) || proxyPage) {
    if (r.retryCounter <= 0) {
      ErrorReporting::Send(r, &response, "Server error");
      GiveUp(*call);
      return;
    }
    const int oldCounter = r.retryCounter;
    Retry(call, FallbackAttempt(oldCounter));
    engine::Log::Info("Retrying... " + std::to_string(oldCounter - 1));
    r.retryCounter = oldCounter - 1;
    return;
  }

  if (status == 401) {
    // The login starts again; the caller is told the call ended without its reply.
    ActionEvents::LogoutPlayer();
    EndWithoutHandler(*call);
    return;
  }

  switch (ParseResponseWithCallback(*call, response)) {
  case Outcome::SendAgain:
    StartSend(call, Config::GetFloat("retryDelay"));
    break;
  case Outcome::Handled:
    Ended(*call);
    break;
  case Outcome::NotHandled:
    EndWithoutHandler(*call);
    break;
  }
}

ClientServerManager::Outcome ClientServerManager::ParseResponseWithCallback(Call& call,
                                                                            const engine::http::Response& response) {
  CSRequestHelper& r = call.request;
  const std::string& body = response.body;
  // No stack traces in this build: the labels stay so the report reads the same.
  auto report = [&](const std::exception& error) {
    std::string message = error.what();
    engine::Log::Error("ClientServerManager error: " + message + "\nStacktrace: ");
    ErrorReporting::Send(r, response.status, "Scripting error: " + message + "\nStack trace", &body);
    ShowErrorNetwork();
  };
  // A failure reading the reply is retried like a transport failure while the
  // budget lasts; one of the handler's own (HandlerFailure) is reported once.
  auto retryOrFail = [&](const std::exception& error) {
    if (r.retryCounter <= 0) {
      report(error);
      return Outcome::NotHandled;
    }
    --r.retryCounter;
    ReplaceAddressWithFallback(r, FallbackAttempt(r.retryCounter));
    engine::Log::Info("Retrying.. => " + r.Uri);
    return Outcome::SendAgain;
  };
  try {
    call.handle(body, response.status);
  } catch (const HandlerFailure& error) {
    report(error);
    return Outcome::Handled;
  } catch (const engine::json::ParseError& error) {
    return retryOrFail(error);
  } catch (const std::invalid_argument& error) {
    return retryOrFail(error);
  } catch (const std::exception& error) {
    report(error);
    return Outcome::NotHandled;
  } catch (...) {
    report(std::runtime_error("unknown exception"));
    return Outcome::NotHandled;
  }

  // The reply's server commands go to the callback queue; nothing here may
  // fail the request, which is done.
  try {
    auto envelope = engine::json::Read<BaseRootObject>(body);
    ScreenRequests::Get().AddCallbackList(envelope.callbacks);
  } catch (...) {
  }
  engine::Log::Info("Succeeded => " + r.Uri);
  return Outcome::Handled;
}

} // namespace fk
