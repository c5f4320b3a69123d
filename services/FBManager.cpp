#include "services/FBManager.h"

#include <utility>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace fk {

void FBManager::Init() {
  ServiceCalls::Instance().Record("FBManager", "Init");
  if (wasInit) return;
  if (startUp == StartUp::UpAtCreation) {
    initialized_ = true;
    StartUpCompleted();
    return;
  }
  startPending_ = true;
  wasInit = true;
}

void FBManager::GetAppLinks(AppLinkCallback callback) {
  ServiceCalls::Instance().Record("FBManager", "GetAppLinks");
  if (!initialized_) return;
  appLinkCallBack_ = std::move(callback);
  appLinkPending_ = true;
}

bool FBManager::IsInitialized() const { return initialized_; }

void FBManager::FinishStartUp(bool success) {
  if (!startPending_) return;
  startPending_ = false;
  initialized_ = success;
  StartUpCompleted();
}

std::optional<std::string> FBManager::GameOfAppLink(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  const std::size_t at = url->find("game=");
  if (at == std::string::npos) return std::nullopt;
  return url->substr(at + 5);
}

void FBManager::Update() {
  if (startPending_ && startUp != StartUp::Held) FinishStartUp(startUp != StartUp::DownAtFirstFrame);
  if (appLinkPending_) {
    appLinkPending_ = false;
    // The answer goes to the callback of the latest request; a new request from inside it waits for the next frame.
    AppLinkCallback callback = std::move(appLinkCallBack_);
    appLinkCallBack_ = nullptr;
    if (callback) engine::Guarded("app link answer", [&] { callback(GameOfAppLink(deferredAppLink)); });
  }
}

void FBManager::StartUpCompleted() {
  if (!initialized_) engine::Log::Info("FBManager -> the social SDK failed to start");
  OnFacebookInitialized.Raise(initialized_);
}

} // namespace fk
