/*
 * Turns the screen's string parameters into a chapter start and forwards what the start reports to
 * the title panel, a child object made at creation. The parameters go by position: 0 is the story
 * id, 1 the title, 2 the chapter id and 4 the option; missing ones fall back to 0 or an empty
 * string. The canvas keeps no loading state itself: the panel owns the story wrapper and shows
 * progress, success or error.
 */
#include "player/ChapterTitleCanvas.h"

#include <charconv>
#include <optional>

#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "player/ChapterTitleScreen.h"
#include "story/GameDataWrapper.h"
#include "story/ReadStoryInt.h"
#include "story/StopWatch.h"

namespace fk {

namespace {

// The whole text must be a number that fits an int: "12" gives 12, while "12a", " 12", an empty
// text, an overflowing number or a missing index gives 0.
int NumberAt(const std::vector<std::string>& parameters, std::size_t index) {
  if (index >= parameters.size()) return 0;
  const std::string& text = parameters[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

void ChapterTitleCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  // A full-screen screen: the panel covers the parent canvas.
  auto& rect = engine::ui::RectTransform::Of(GetObject());
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  titleScreen = &GetScene().CreateObject("ChapterTitleScreen", &GetObject()).AddComponent<ChapterTitleScreen>();
}

void ChapterTitleCanvas::EnableDisableObject(bool b) {
  CustomCanvasSceneObject::EnableDisableObject(b);
  // The panel is switched along with the canvas; the check covers a call made while there is no
  // panel.
  if (titleScreen) titleScreen->GetObject().SetActive(b);
}

void ChapterTitleCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  ChapterTitleScreen* panel = titleScreen.Get();
  if (!panel) return;
  // The optional keeps an unreadable id apart from a real 0: the panel is set up with 0 either
  // way, but only an unreadable id stops before the server is asked.
  const std::optional<int> parsedId = parameters.empty() ? std::nullopt : ReadStoryInt(parameters[0]);
  const int gameId = parsedId.value_or(0);
  const int chapterId = NumberAt(parameters, 2);
  const std::string title = parameters.size() > 1 ? parameters[1] : std::string();
  const std::string option = parameters.size() > 4 ? parameters[4] : std::string();
  panel->ShowChatModePanel(option == "MATCH" || option == "EVENT");
  panel->CustomInit(gameId, title, chapterId, option);
  if (!parsedId) {
    // Nothing to ask the server for: the panel shows it cannot load, and the player goes back.
    engine::Log::Warning("@@@ chapter title: \"" + (parameters.empty() ? std::string() : parameters[0]) +
                         "\" is not a story id");
    panel->OnLoadingError(0);
    return;
  }

  GameDataWrapper& story = panel->Story();
  engine::Log::Info("@@@ chapter title: story " + std::to_string(gameId) + " \"" + option + "\"");
  // The story and option are set first, as StartChapter is given only the chapter.
  story.SetGameID(gameId, option);
  // Nothing of a start runs on a panel that is gone; a hidden panel ignores what comes.
  story.StartChapter(
      chapterId,
      engine::BindToOwner(
          *panel, [panel](const ChapterInitInfo& info, int price) { panel->OnChapterInitDataLoaded(info, price); }),
      engine::BindToOwner(*panel, [panel] { panel->OnChapterStartDataLoaded(); }),
      engine::BindToOwner(*panel, [panel](const std::string& file, int i, int n) { panel->OnProgress(file, i, n); }),
      engine::BindToOwner(*panel, [panel](int code) { panel->OnLoadingError(code); }), true, false);
}

// Closing stops the stopwatch with the cancelled reason, without checking how far loading got.
void ChapterTitleCanvas::OnScreenClose() {
  CustomCanvasSceneObject::OnScreenClose();
  StopWatch::Stop(StopWatchReason::LOADING_CANCELED);
}

// Only the title and the cover address are used; the other two arguments are ignored.
void ChapterTitleCanvas::PreloadCoverImage(const std::string& url, int, const std::string& storyTitle,
                                           const std::string&) {
  ChapterTitleScreen* panel = titleScreen.Get();
  if (!panel) return;
  panel->SetStoryTitle(storyTitle);
  panel->LoadCover(url);
}

} // namespace fk
