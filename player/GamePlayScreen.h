#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/PlayScreenBase.h"
#include "story/GamePlayScreenState.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class Slider;
class Text;
} // namespace engine::ui

namespace fk {

namespace SaveGameStateResponse {
struct Payload;
}
class AbsGameSceneView;
class AbsGameSceneWeather;
class CurrencyView;
class EndOfChapter;
class GameDataWrapper;
class GamePlayDressUp;
class GamePlayPhoneCall;
class GamePlayPhoneSMS;
class RushModePanel;
class ScaleAnimation;
class TakeScreenshot;
namespace TypeWriter {
class TextTypewriterEffect;
}

// The visual-novel play screen: over the stage it shows one bubble a step (narrator, character, the player's line or
// thought), or up to eight answers, or a text input, and the in-story phone overlays when the content asks for them.
// Each step: the engine's state → its files → the previous bubbles close → the stage's transition → the bubble; then
// one tap, answer or typed input is taken and sent after a short delay.
class GamePlayScreen : public PlayScreenBase {
public:
  // One bubble panel: its group (for fades), header and text, and the typewriter printing the text.
  struct Bubble {
    engine::Ref<engine::Object> object;
    engine::Ref<engine::ui::CanvasGroup> group;
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<TypeWriter::TextTypewriterEffect> typewriter;
  };

  std::string currentChapterSlug;
  bool isConfigTextTyperEnabled = false;
  bool isTextTyping = false;
  engine::Ref<TypeWriter::TextTypewriterEffect> currentTextTyping;

  // The layout (built in code; names in player/README.md).
  Bubble narrative, npc, me, meThoughts;
  engine::Ref<engine::Object> npcVoiceMarker, npcSpeechPointer;
  engine::Ref<engine::ui::Text> measureText;
  engine::Ref<engine::ui::CanvasGroup> answersGroup;
  engine::Ref<engine::Object> thoughtCircles;
  engine::Ref<GamePlayPhoneSMS> phoneSMS;
  engine::Ref<GamePlayPhoneCall> phoneCall;
  engine::Ref<TakeScreenshot> screenshot;

  // Builds the layout under `parent` (the play host) and returns the hidden screen.
  static GamePlayScreen& Create(engine::Scene& scene, engine::Object& parent);

  // [0] the game id, [1] the game title, [2] the chapter id, [3] the chapter title text.
  void OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage) override;
  void OnScreenClose() override;

  // ---- the play screen's operations (the answer algorithm is the base's) ----
  using AbsGamePlayScreen::OnAnswerButton;
  void GoWithAutoPlay(const std::string&) override {}

  // ---- the layout's handlers ----
  void OnTapAnywhere() override;
  void OnTypeTextCompleted();
  void OnShareButtonClickEvent();
  void ScreenshotClickEvent();
  void GamesOptionsClickEvent();
  void DressUpClickEvent();
  void InAppClickEvent();
  void BackEvent();

protected:
  void OnCreated() override;
  void EchoAnswer(int n) override;
  void HideAllPanels() override;
  void SetupChapterData() override;

private:
  void OnSequenceAssetsLoaded();
  float ClosePreviousBubbles();
  void ShowElements();
  void ApplyNewView();
  void ShowBubbles();
  void ShowBubble();
  void ShowAnswers();
  void ShowInput();
  void CheckExtraEvents();
  void PrintInto(Bubble& bubble, const std::string& text, int extraHeight, bool fadeIn);
  void FadeOutAndHide(Bubble& bubble, bool keepShown);
  void ProcessClick();
  void AvatarFade(bool in, float seconds);
};

} // namespace fk
