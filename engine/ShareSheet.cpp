/*
 * Logs and stores share requests, and defers the caller's callback to a one-shot frame hook in the
 * input phase.
 */
#include "engine/ShareSheet.h"

#include <memory>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

ShareSheet& ShareSheet::Fallback() {
  static HeadlessShareSheet sheet;
  return sheet;
}

void HeadlessShareSheet::Open(ShareRequest request, std::function<void()> done) {
  // Built before the request is moved from below.
  std::string line = "share sheet: \"" + request.title + "\" \"" + request.subject + "\" \"" + request.text + "\"";
  if (!request.file.empty()) line += " " + request.file.string();
  Log::Info(line);
  requests_.push_back(std::move(request));
  if (!done) return;
  Scene* scene = Scene::CurrentOrNull();
  if (!scene) return; // no frames to report back in
  // The id is known only once AddFrameHook returns, after the lambda has captured, so both share
  // this cell.
  auto hook = std::make_shared<HookId>(0);
  *hook = scene->AddFrameHook(FramePhase::Input, [scene, hook, done = std::move(done)] {
    scene->RemoveFrameHook(*hook);
    Guarded("share sheet", done);
  });
}

} // namespace engine
