/*
 * Builds a share request and opens the system sheet from a routine started by OnShare. Share looks
 * up the configured text, waits for the end of the frame, captures the optional area into a PNG
 * file and passes both to the sheet, whose completion comes back through Callback. A capture that
 * fails costs only the picture: the text is still shared. ReportShare is a separate call to the
 * server that this flow does not make itself.
 */
#include "services/ShareElement.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ShareSheet.h"
#include "engine/fs/Files.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"

namespace fk {

namespace {

const char* ResultName(ShareResult result) {
  static constexpr const char* kNames[] = {"Shared", "NotShared", "Undetermined"};
  const auto index = static_cast<std::size_t>(result);
  // The names follow the enum's order; a value beyond the table reads as "Undetermined".
  return index < std::size(kNames) ? kNames[index] : "Undetermined";
}

// The message of the last item named `type` that has one, else that of the last item named "default", else empty.
std::string ShareText(const std::string& type) {
  const GameManager* root = GameManager::Instance();
  // Without loaded app data the share goes out with an empty text.
  if (!root || !root->gameData || !root->gameData->appData) return {};
  std::string text;
  std::string defaultText;
  bool found = false;
  // The loop runs to the end so that later items win. For type "game_id", an item of that name
  // with an empty message is passed over and the "default" message is used.
  for (const AppData::Item& item : root->gameData->appData->config.share.actions.items) {
    if (item.name.empty()) continue; // an item without a name matches nothing
    if (item.name == type && !item.message.empty()) {
      text = item.message;
      found = true;
    } else if (item.name == "default") {
      defaultText = item.message;
    }
  }
  return found ? text : defaultText;
}

// The area's pixels as a PNG file in the app data folder; empty when there is nothing to attach.
std::filesystem::path CaptureToFile(const engine::ui::RectTransform& area) {
  const engine::Rect rect = ShareElement::CaptureRectOf(area);
  // The area counts from the bottom and the capture from the top, so y is flipped: in a frame 1080
  // high, an area at y 100 with height 200 starts at row 780.
  const engine::gfx::FrameBuffer frame = engine::gfx::FrameSource::Get().CurrentFrame();
  // Captures count rows from the top of the frame.
  const engine::Rect fromTop{rect.x, static_cast<float>(frame.height) - rect.y - rect.height, rect.width, rect.height};
  std::optional<engine::gfx::Texture> capture = engine::gfx::CaptureRect(frame, fromTop);
  if (!capture) {
    engine::Log::Warning("ShareElement: the capture area is not on the screen; sharing the text only");
    return {};
  }
  // An RGB picture: the colour as drawn over black, opaque.
  std::vector<std::uint8_t>& pixels = capture->pixels;
  // Four bytes make a pixel, with alpha last; the bound keeps an incomplete final group from being
  // read.
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned alpha = pixels[i + 3];
    // Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 gives 25727
    // / 255 = 100. Alpha must stay untouched until all three colours are scaled.
    for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    pixels[i + 3] = 255;
  }
  const std::optional<std::string> png = engine::gfx::EncodePng(*capture);
  const std::filesystem::path path = engine::App::Get().DataDir() / ShareElement::kImageFileName;
  // Each capture reuses the same file name, so a new one replaces the last.
  if (!png || !engine::fs::WriteFileAtomic(path, *png)) {
    engine::Log::Warning("ShareElement: the capture could not be written to " + path.string() +
                         "; sharing the text only");
    return {};
  }
  return path;
}

} // namespace

void ShareElement::OnShare(const std::string& type, const engine::ui::RectTransform* rect,
                           std::function<void()> onShareSuccess) {
  // The parameter hides the member of the same name, hence `this->`.
  this->onShareSuccess = std::move(onShareSuccess);
  // The routine continues after this call returns, so it gets a Ref that can report the area gone
  // instead of a raw pointer. The separate flag tells an area that has vanished from one that was
  // never given.
  StartRoutine(Share(type, engine::Ref<const engine::ui::RectTransform>(rect), rect != nullptr));
}

void ShareElement::ReportShare(const AppData::ShareInputParams& body) {
  CSRequestHelper request;
  request.Uri = RestApi::PostAPI_Share();
  request.Method = "POST";
  // Without game data the request is still sent, only without the authorisation headers.
  if (GameManager* root = GameManager::Instance(); root && root->gameData)
    request.Headers = root->gameData->BuildAuthDict(false);
  request.BodyString = engine::json::Write(body);
  ClientServerManager::SendServerCall<std::string>(
      std::move(request), [](const std::string& reply, int) { engine::Log::Info("Response  " + reply); });
}

void ShareElement::Callback(ShareResult result, const std::string& shareTarget) {
  engine::Log::Info("Share Target : " + shareTarget + " Result  : " + ResultName(result));
  // The result is not consulted: the action runs for every outcome.
  if (onShareSuccess) onShareSuccess();
}

engine::Rect ShareElement::CaptureRectOf(const engine::ui::RectTransform& area) {
  // The topmost ancestor's horizontal scale serves both axes; a root without a RectTransform
  // counts as scale 1.
  const engine::Object* root = &area.GetObject();
  while (root->Parent()) root = root->Parent();
  const auto* rootRect = root->GetComponent<engine::ui::RectTransform>();
  const double scale = rootRect ? rootRect->localScale.x : 1.0;
  const engine::Rect local = area.Rect();
  // Halves go to the even neighbour (the default rounding mode).
  const double width = std::nearbyint(scale * local.width);
  // At scale 1.5 a side of 101 becomes 151.5 and rounds to 152, while one of 99 becomes 148.5 and
  // rounds to 148.
  const double height = std::nearbyint(scale * local.height);
  const engine::Rect world = area.WorldRect();
  const double centreX = world.x + world.width / 2.0;
  const double centreY = world.y + world.height / 2.0;
  // The half size is cut to a whole number first, then the edge: centre 400.5 and width 151 give
  // 400.5 - 75 = 325.5, so left is 325.
  const double left = std::trunc(centreX - std::trunc(width / 2));
  const double bottom = std::trunc(centreY - std::trunc(height / 2));
  return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(width), static_cast<float>(height)};
}

// Takes its arguments by value because the coroutine outlives the caller's strings and references.
engine::Routine ShareElement::Share(std::string type, engine::Ref<const engine::ui::RectTransform> rect, bool hasRect) {
  engine::ShareRequest request;
  request.subject = kSubject;
  request.text = ShareText(type);
  // The sheet does not say what the player did, nor where the share went.
  auto done = [self = engine::Ref<ShareElement>(this)] {
    // The sheet may answer after this element is gone; the Ref then yields null and the completion
    // action is skipped.
    if (ShareElement* element = self.Get()) element->Callback(ShareResult::Undetermined, "");
  };
  co_await engine::EndOfFrame(); // the screen is fully drawn
  if (hasRect) {
    if (const engine::ui::RectTransform* area = rect.Get())
      request.file = CaptureToFile(*area);
    else
      engine::Log::Warning("ShareElement: the capture area is gone; sharing the text only");
  }
  // An empty `file` means text only, whether no area was asked for or its capture failed.
  engine::ShareSheet::Get().Open(std::move(request), std::move(done));
}

} // namespace fk
