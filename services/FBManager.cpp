/*
 * Wraps the social SDK: requests go down to the current SocialSdk, and its answers come back
 * through the Handle methods, which raise events or run the stored callback. Init has to come
 * first, since GetAppLinks and LoginWithReadPerm are only recorded while the SDK is down.
 */
#include "services/FBManager.h"

#include <utility>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace fk {

namespace {

void Record(std::string_view name, std::string_view argument = {}) {
  ServiceCalls::Instance().Record("FBManager", name, argument);
}

} // namespace

void FBManager::Init() {
  Record("Init");
  if (wasInit) return;
  SocialSdk& sdk = SocialSdk::Get();
  if (sdk.IsInitialized()) {
    HandleStartUp(true);
    return;
  }
  // Set before the call, so an Init made by a listener while the SDK is starting does not start it
  // again.
  wasInit = true;
  sdk.Init();
}

void FBManager::GetAppLinks(AppLinkCallback callback) {
  Record("GetAppLinks");
  SocialSdk& sdk = SocialSdk::Get();
  if (!sdk.IsInitialized()) return;
  // Stored before the request, so an answer given during the call finds it. A newer request
  // replaces a callback still waiting.
  appLinkCallBack_ = std::move(callback);
  sdk.GetAppLinks();
}

bool FBManager::IsInitialized() { return SocialSdk::Get().IsInitialized(); }

void FBManager::LoginWithReadPerm(bool isProfileRequired) {
  Record("LoginWithReadPerm", isProfileRequired ? "true" : "false");
  SocialSdk& sdk = SocialSdk::Get();
  if (!sdk.IsInitialized()) return;
  sdk.LoginWithReadPerm(isProfileRequired);
}

std::optional<std::string> FBManager::GameOfAppLink(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  const std::size_t at = url->find("game=");
  if (at == std::string::npos) return std::nullopt;
  // Skips the five characters of "game=". Later parameters stay in: "x?game=ab&k=1" gives
  // "ab&k=1", and nothing after the "=" gives an empty text, not none.
  return url->substr(at + 5);
}

void FBManager::HandleStartUp(bool up) {
  if (!up) engine::Log::Info("FBManager -> the social SDK failed to start");
  OnFacebookInitialized.Raise(up);
}

void FBManager::HandleAppLink(const std::optional<std::string>& url) {
  // The answer goes to the callback of the latest request.
  AppLinkCallback callback = std::move(appLinkCallBack_);
  // Emptied before the callback runs, so a second answer finds nothing to call and a request made
  // inside the callback keeps its own.
  appLinkCallBack_ = nullptr;
  if (callback) engine::Guarded("app link answer", [&] { callback(GameOfAppLink(url)); });
}

void FBManager::HandleProfileLoaded(const std::string& token, const std::string& id, const std::string& email,
                                    const std::string& username) {
  accToken = token;
  fbId = id;
  fbEmail = email;
  fbUsername = username;
  OnFacebookProfileLoaded.Raise(accToken, fbId, fbEmail, fbUsername);
}

void FBManager::HandleProfileError(int code, const std::string& message) {
  OnFacebookProfileError.Raise(code, message);
}

void FBManager::Update() { standIn_.Update(); }

} // namespace fk
