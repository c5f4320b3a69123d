#include "player/ChapterTitleCanvas.h"

#include <charconv>

#include "engine/Log.h"
#include "story/GameDataWrapper.h"
#include "story/StopWatch.h"

namespace fk {

namespace {

int NumberAt(const std::vector<std::string>& parameters, std::size_t index) {
  if (index >= parameters.size()) return 0;
  const std::string& text = parameters[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

void ChapterTitleCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  const int gameId = NumberAt(parameters, 0);
  const int chapterId = NumberAt(parameters, 2);
  const std::string option = parameters.size() > 4 ? parameters[4] : std::string();
  GameDataWrapper& story = GameDataWrapper::Instance();
  story.SetGameID(gameId, option);
  engine::Log::Info("@@@ chapter title: story " + std::to_string(gameId) + " \"" + option + "\"");
  story.StartChapter(
      chapterId,
      [](const ChapterInitInfo& info, int price) {
        engine::Log::Info("@@@ chapter title: \"" + info.gameTitle + "\", chapter " + std::to_string(info.chapterId) +
                          ", price " + std::to_string(price));
      },
      [] { OnChapterReady.Raise(); }, nullptr,
      [](int) { engine::Log::Info("@@@ chapter title: the chapter cannot be loaded (offline)"); }, true, false);
}

void ChapterTitleCanvas::OnScreenClose() {
  CustomCanvasSceneObject::OnScreenClose();
  StopWatch::Stop(StopWatchReason::LOADING_CANCELED);
}

} // namespace fk
