#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "story/AbsGamePlayScreen.h"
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
class GamePlayScreen : public AbsGamePlayScreen {
public:
  static constexpr int kAnswerSlots = 8;

  // One bubble panel: its group (for fades), header and text, and the typewriter printing the text.
  struct Bubble {
    engine::Ref<engine::Object> object;
    engine::Ref<engine::ui::CanvasGroup> group;
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<TypeWriter::TextTypewriterEffect> typewriter;
  };
  struct AnswerSlot {
    engine::Ref<engine::Object> object;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Text> price;
    engine::Ref<engine::Object> star;
    engine::Ref<ScaleAnimation> pulse;
    float bottomSpacing = 15;
  };

  GameDataWrapper* wrapper = nullptr;
  GamePlayScreenState currState, prevState;
  int currentGameId = 0;
  int currentChapterId = 0;
  std::string currentChapterSlug;
  bool clicksAnywhereEnabled = true;
  bool isRoomGamePlay = false;
  bool isConfigTextTyperEnabled = false;
  float tapDelayOnUser = 0;
  bool isTextTyping = false;
  engine::Ref<TypeWriter::TextTypewriterEffect> currentTextTyping;
  int numberOfTaps = 0;
  int _send2Param = 0;
  bool isUsernameUpdating = false;
  static inline bool isOpenChildObject = false;
  std::vector<std::string> pattern{"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"};
  std::function<void()> onReadyFunc;
  bool wasOnReadyCalled = false;
  std::function<void(bool)> endFunc;

  // The layout (built in code; names in player/README.md).
  engine::Ref<AbsGameSceneView> gameSceneView;
  Bubble narrative, npc, me, meThoughts;
  engine::Ref<engine::Object> npcVoiceMarker, npcSpeechPointer;
  engine::Ref<engine::ui::Text> measureText;
  engine::Ref<engine::Object> answersPanel;
  engine::Ref<engine::ui::CanvasGroup> answersGroup;
  engine::Ref<engine::Object> thoughtCircles;
  std::array<AnswerSlot, kAnswerSlots> answerSlots;
  engine::Ref<engine::Object> inputBox;
  engine::Ref<engine::ui::CanvasGroup> inputGroup;
  engine::Ref<engine::ui::InputField> inputField;
  engine::Ref<engine::ui::Text> inputPlaceholder, inputLabel;
  engine::Ref<CurrencyView> currencyView;
  engine::Ref<engine::ui::RectTransform> topPanel, dressUpButton;
  engine::Ref<engine::ui::Text> topPanelText;
  engine::Ref<engine::Object> topRightMenu;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Slider> progressSlider;
  engine::Ref<RushModePanel> rushPanel;
  engine::Ref<EndOfChapter> endOfChapter;
  engine::Ref<engine::Object> eventPicture;
  engine::Ref<GamePlayPhoneSMS> phoneSMS;
  engine::Ref<GamePlayPhoneCall> phoneCall;
  engine::Ref<GamePlayDressUp> dressUp;
  engine::Ref<TakeScreenshot> screenshot;
  engine::Ref<engine::ui::RectTransform> screenshotArea;

  // Builds the layout under `parent` (the play host) and returns the hidden screen.
  static GamePlayScreen& Create(engine::Scene& scene, engine::Object& parent);

  // [0] the game id, [1] the game title, [2] the chapter id, [3] the chapter title text.
  void OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage);
  void OnScreenPause() {}
  void OnScreenResume() {}
  void OnScreenClose();
  // Shows or hides the screen; showing forgets the ready hook.
  void EnableDisableObject(bool value);
  void SetOnReadyHandler(std::function<void()> handler) { onReadyFunc = std::move(handler); }
  void SetOnGamePlayScreenCloseHandler(std::function<void(bool)> handler) { endFunc = std::move(handler); }

  // ---- the play screen's operations (the answer algorithm is the base's) ----
  using AbsGamePlayScreen::OnAnswerButton;
  void GoWithAutoPlay(const std::string&) override {}

  // ---- the layout's handlers ----
  void OnTapAnywhere();
  void OnInputDataOK();
  // The input field's filter: drops characters outside the BMP, private-use and unassigned ones, U+2702..U+27B0.
  void FilterEmoji(const std::string& text);
  static std::string WithoutEmoji(const std::string& text);
  void OnTypeTextCompleted();
  void OnThreeDotsClickedEvent();
  void OnTopRightMenu_CloseEvent();
  void OnTopRightMenu_ResumeClicked();
  void OnTopRightMenu_SettingClicked();
  void OnTopRightMenu_HomeClicked();
  void OnTopRightMenu_UpdateAvatarClicked();
  void OnTopRightMenu_UpdateUsernameClicked();
  void OnShareButtonClickEvent();
  void ScreenshotClickEvent();
  void GamesOptionsClickEvent();
  void DressUpClickEvent();
  void InAppClickEvent();
  void UpdateOpenChildObject();
  void OnSoftCurrencyClicked();
  void BackEvent();
  void OnTopScreenClicked() { ToggleTopPanel(); }

  // For the program's player and the tests: a step taken from the engine (shown once its files are in, or the end
  // step that saves) and the end save's reply; AnswerChecked is the base's.
  engine::Event<const GamePlayScreenState&> StepTaken;
  engine::Event<const SaveGameStateResponse::Payload&> EndSaved;
  int stepsShown = 0; // steps whose bubbles were shown (or whose end was saved) since the screen was made

  // What the screen shows, for the transcript and tests.
  bool IsTopRightMenuShown() const;
  bool IsInputShown() const;
  int ShownAnswerCount() const;

protected:
  void OnCreated() override;
  void OnDestroy() override;
  BaseGameWrapper* AnswerEngine() override;
  const GamePlayScreenState* AnswerStep() const override { return &currState; }
  void HideTapHint() override;
  void OfferCurrency(const AppData::Product* product, int n) override;
  void EchoAnswer(int n) override;
  void SendChosenAnswer(int value) override;

private:
  void MoveCurrentToPrevious();
  void SetupChapterData();
  void OnDataParsed(const GamePlayScreenState& state);
  void OnSequenceAssetsLoaded();
  void OnEndSaved(const SaveGameStateResponse::Payload& payload);
  float ClosePreviousBubbles();
  void ShowElements();
  void ApplyNewView();
  void ShowBubbles();
  void ShowBubble();
  void ShowAnswers();
  void ShowInput();
  void CheckExtraEvents();
  void UpdateChapterProgress();
  bool CheckCorruptedFiles();
  void ToggleTopPanel();
  void OnAppPause(bool paused);
  void HideAllPanels();
  void PrintInto(Bubble& bubble, const std::string& text, int extraHeight, bool fadeIn);
  void FadeIn(const engine::Ref<engine::ui::CanvasGroup>& group);
  void FadeOutAndHide(Bubble& bubble, bool keepShown);
  void ProcessClick();
  // Short of currency: the out-of-currency offer of product, afterPurchase once it is bought; the store without one.
  void OfferProductOrStore(const AppData::Product* product, std::function<void()> afterPurchase);
  void SendDelayed(int value);
  void Send2();
  void ScheduleTapHint();
  void ShowTapHintNow();
  void OpenNamePanel();
  void SaveUsername();
  bool CharactersPlaced() const;
  void AvatarFade(bool in, float seconds);
  // A fault of the content the step goes on after, reported with the story position.
  void SoftError(const std::string& where, const std::string& message) const;

  std::pair<int, int> restartedFor_{-1, -1}; // the chapter a corrupt picture restarted once
  // Each opening and each close starts a new one: an engine or download callback of an earlier one is
  // dropped, so that a reply landing after the screen closed stages nothing on the closed stage.
  int opening_ = 0;
  template <class F> auto ForThisOpening(F callback);
};

} // namespace fk
