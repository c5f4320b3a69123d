#pragma once

#include <array>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Vector.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

class GameDataWrapper;
struct ChapterInitInfo;

// The title panel of the chapter title screen: the story's cover and titles and the download progress while the
// story engine loads the chapter. When both the content and its files are in, it replaces the screen with the play
// host. Starts hidden; the latest panel created holds the instance.
class ChapterTitleScreen : public engine::SceneSingleton<ChapterTitleScreen, engine::SingletonRule::LatestWins> {
public:
  // The progress bar's full width in layout units; its holder scales it down to the screen.
  static constexpr int kProgressBarWidth = 2830;
  static constexpr float kProgressBarScale = 0.3f;

  // Resets the panel for one opening: hides the offline text, empties the progress, shows the story title.
  void CustomInit(int gameId, const std::string& storyTitle, int chapterId, const std::string& option);
  // The chat-mode title panel's name and thumbnail, and the offline text naming the character.
  void SetTopBarNpcNameAndThumb(const std::string& name, const std::string& thumbUrl);
  void ShowChatModePanel(bool show);
  // Both story title texts.
  void SetStoryTitle(const std::string& title);
  // Downloads the cover picture and shows it; an empty URL shows a black cover.
  void LoadCover(const std::string& url);

  // The story engine's callbacks of a chapter start.
  void OnChapterInitDataLoaded(const ChapterInitInfo& info, int price);
  void OnChapterStartDataLoaded();
  void OnProgress(const std::string& fileName, int i, int n);
  void OnLoadingError(int code);
  // Hands the chapter to the play host, in place of this screen.
  void GoToNextScreen();
  void OnBackPressed();

  // The story engine the panel starts chapters on: the game's one unless a test sets its own.
  GameDataWrapper& Story() const;
  GameDataWrapper* gameWrapper = nullptr;

  int currentGameId = 0;
  int currentChapterId = 0;
  std::string currentGameTitle;
  std::string currentChapterSlugText;
  // The two conditions for moving on: the content has arrived, the files are in.
  bool isDataFinished = false;
  bool isAnimFinished = false;
  bool firstInit = true;
  engine::Vec2 coverBasePosition{};
  double startTick = 0;

  // A text and its shadow, an offset copy in black beneath it; both always show the same.
  struct ShadowedText {
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Text> shadow;
    void Set(const std::string& value);
  };
  ShadowedText txtStoryTitle;
  ShadowedText txtChapterTitle;
  ShadowedText txtChapterDescription;
  engine::Ref<engine::ui::Image> imgCover;
  engine::Ref<engine::ui::CanvasGroup> backgroundGroup;
  engine::Ref<engine::ui::CanvasGroup> storyFrameGroup;
  engine::Ref<engine::ui::CanvasGroup> chapterFrameGroup;
  engine::Ref<engine::ui::RectTransform> progressBar;
  engine::Ref<engine::ui::Text> txtProgress;
  std::array<engine::Ref<engine::ui::Image>, 3> dots;
  engine::Ref<engine::ui::Text> txtOffline;
  engine::Ref<engine::Object> chatModePanel;
  engine::Ref<engine::ui::Text> txtNpcName;
  engine::Ref<engine::ui::Image> imgNpcThumb;
  engine::Ref<engine::ui::Text> txtDebug;
  // The app's background behind every screen; a classic chapter hides it.
  engine::Ref<engine::Object> backgroundCanvas;

protected:
  void OnCreated() override;

private:
  void Build();
  void SetDotsColor(bool offline);
  // Downloads the picture and shows it on the image; an empty URL clears the image to black.
  void ShowPicture(engine::ui::Image* image, int& latestRequest, const std::string& url, int expirationDays);
  // Whether a callback of the engine still belongs to a shown panel.
  bool IsShown() const;

  // Only the latest request's download may show its picture.
  int coverRequest_ = 0;
  int thumbRequest_ = 0;
};

} // namespace fk
