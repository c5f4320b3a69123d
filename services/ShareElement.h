#pragma once

#include <functional>
#include <string>

#include "core/records/AppData.h"
#include "engine/Device.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/ui/RectTransform.h"

namespace fk {

// What the share sheet reported.
enum class ShareResult { Shared, NotShared, Undetermined };

// Opens the system share sheet with the text the server configures for a share type and, when the caller names a
// screen area, a PNG capture of it. The caller's completion action runs whatever the player did. The first one
// created keeps the instance.
class ShareElement : public engine::SceneSingleton<ShareElement> {
public:
  static constexpr const char* kSubject = "Fenkaria";
  static constexpr const char* kImageFileName = "Image.png";

  // The completion action of the latest OnShare; each call replaces it.
  std::function<void()> onShareSuccess;

  // type: "default", "profile_id", "chapter_id", "game_id"; rect: the area to capture, null for text only. Returns at
  // once; the sheet opens once the frame has been drawn.
  void OnShare(const std::string& type, const engine::ui::RectTransform* rect, std::function<void()> onShareSuccess);
  // The sheet's answer: logged, then the completion action.
  void Callback(ShareResult result, const std::string& shareTarget);

  // The area's pixels on the screen, from the bottom-left corner: its size scaled by the canvas (the root object's
  // scale), rounded half to even, around its centre.
  static engine::Rect CaptureRectOf(const engine::ui::RectTransform& area);

  // Tells the server what was shared: POST "share" with the player's authorisation and the one id the body sets.
  // The reply goes to the log only.
  static void ReportShare(const AppData::ShareInputParams& body);

private:
  engine::Routine Share(std::string type, engine::Ref<const engine::ui::RectTransform> rect, bool hasRect);
};

} // namespace fk
