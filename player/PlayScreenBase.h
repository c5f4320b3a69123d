#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/BindToOwner.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Vector.h"
#include "story/AbsGamePlayScreen.h"
#include "story/GamePlayScreenState.h"

namespace engine::ui {
class CanvasGroup;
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
class CurrencyView;
class EndOfChapter;
class GameDataWrapper;
class GamePlayDressUp;
class RushModePanel;
class ScaleAnimation;

// What the visual-novel and the chat play screen share: the step's engine state and the one before it, the stage
// they drive, the way a chosen answer or a typed input goes to the engine, the end-of-chapter save, the corrupt
// picture restart, the title panel, the play menu with its renaming, the input box, the currency counter and the
// chapter meter. Each screen adds its own way of showing a step.
class PlayScreenBase : public AbsGamePlayScreen {
public:
  static constexpr int kAnswerSlots = 8;

  struct AnswerSlot {
    engine::Ref<engine::Object> object;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Text> price;
    engine::Ref<engine::Object> star;
    engine::Ref<ScaleAnimation> pulse;
    float bottomSpacing = 15;
  };
  // A play menu entry: its object name, caption and handler.
  struct MenuEntry {
    const char* name;
    const char* caption;
    std::function<void()> handler;
  };

  GameDataWrapper* wrapper = nullptr;
  GamePlayScreenState currState, prevState;
  int currentGameId = 0;
  int currentChapterId = 0;
  bool clicksAnywhereEnabled = true;
  bool isRoomGamePlay = false;
  float tapDelayOnUser = 0;
  int numberOfTaps = 0;
  int _send2Param = 0;
  bool isUsernameUpdating = false;
  // A menu of the play screens is open: taps do not advance.
  static inline bool isOpenChildObject = false;
  std::vector<std::string> pattern{"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"};
  std::function<void()> onReadyFunc;
  bool wasOnReadyCalled = false;
  std::function<void(bool)> endFunc;

  // The layout both screens have (built in code; names in player/README.md).
  engine::Ref<AbsGameSceneView> gameSceneView;
  engine::Ref<engine::Object> answersPanel;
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
  engine::Ref<GamePlayDressUp> dressUp;
  engine::Ref<engine::ui::RectTransform> screenshotArea;

  // Shows or hides the screen; showing forgets the ready hook.
  void EnableDisableObject(bool value);
  void SetOnReadyHandler(std::function<void()> handler) { onReadyFunc = std::move(handler); }
  void SetOnGamePlayScreenCloseHandler(std::function<void(bool)> handler) { endFunc = std::move(handler); }
  // The play host's calls, forwarded to whichever screen shows the chapter.
  // [0] the game (or match or event) id, [1] the game title, [2] the chapter id, [3] the chapter title text.
  virtual void OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage) = 0;
  virtual void OnScreenPause() {}
  virtual void OnScreenResume() {}
  virtual void OnScreenClose() = 0;

  // ---- the layout's handlers both screens have ----
  // A tap anywhere on the screen.
  virtual void OnTapAnywhere() = 0;
  void OnInputDataOK();
  // The input field's filter: drops characters outside the BMP, private-use and unassigned ones, U+2702..U+27B0.
  void FilterEmoji(const std::string& text);
  static std::string WithoutEmoji(const std::string& text);
  void OnThreeDotsClickedEvent();
  void OnTopRightMenu_CloseEvent();
  void OnTopRightMenu_ResumeClicked();
  void OnTopRightMenu_SettingClicked();
  void OnTopRightMenu_HomeClicked();
  void OnTopRightMenu_UpdateAvatarClicked();
  void OnTopRightMenu_UpdateUsernameClicked();
  void UpdateOpenChildObject();
  void OnSoftCurrencyClicked();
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
  // Registers the app's pause: a chapter on screen saves its progress when the app goes to the background.
  void OnCreated() override;
  void OnDestroy() override;
  BaseGameWrapper* AnswerEngine() override;
  const GamePlayScreenState* AnswerStep() const override { return &currState; }
  void HideTapHint() override;
  void OfferCurrency(const AppData::Product* product, int n) override;
  void SendChosenAnswer(int value) override;

  // ---- the shared layout, built by each screen where it wants it ----
  // Taps anywhere: the lowest layer of the screen, so that the controls above take their own clicks.
  void BuildTapArea(engine::Scene& scene, engine::Object& root);
  // Answer slot i under parent: its button, text, price, star and pulse.
  void BuildAnswerSlot(engine::Scene& scene, engine::Object& parent, int i, engine::Vec2 anchor, engine::Vec2 size,
                       engine::Vec2 position);
  // The typed input box, hidden, with its field, placeholder, label and OK button.
  void BuildInputBox(engine::Scene& scene, engine::Object& root);
  // The top: the tap area of the title panel, the panel, the dress-up button, the currency counter, the back and
  // three-dots buttons, the chapter meter.
  void BuildTopBar(engine::Scene& scene, engine::Object& root, std::function<void()> onBack,
                   std::function<void()> onDressUp);
  // The play menu with these entries, hidden.
  void BuildTopRightMenu(engine::Scene& scene, engine::Object& root, const std::vector<MenuEntry>& entries);
  // The rush offer, the end-of-chapter save, the event picture and the avatar.
  void BuildStepHelpers(engine::Scene& scene, engine::Object& root);

  // ---- opening and closing ----
  // The part of a chapter's opening both screens share, up to the first step taken from the engine: the engine and
  // the stage linked, the parameters read, the stage and weather started with the background colour, the menus and
  // panels hidden, the title panel in, the first step's state.
  void OpenChapter(const std::vector<std::string>& parameters, AbsGameSceneView& stage, engine::Color background);
  // Saves as leaving, stops the music and every pending call, closes the stage and the weather.
  void CloseChapter();
  // The panels off (each screen adds its own).
  virtual void HideAllPanels();

  // ---- the step loop's shared parts ----
  // Slot i shows answer i: its text (italic for thoughts), its price from 1 and the star and pulse of a paid one;
  // the bottom spacing is paidSpacing for a price from 1, else freeSpacing. Returns the price (0 when absent).
  int FillAnswerSlot(std::size_t i, float paidSpacing, float freeSpacing);
  // The input box shown with the step's placeholder, label and text (the remembered first name for "username").
  void ShowInputBox();
  // A step with an incoming line: the stage's zoom on the speaker, the camera's 1 s later, the face; else the
  // camera zooms out.
  void ZoomOnSpeaker();
  void MoveCurrentToPrevious();
  virtual void OnDataParsed(const GamePlayScreenState& state);
  virtual void SetupChapterData() = 0;
  void OnEndSaved(const SaveGameStateResponse::Payload& payload);
  // The step's background and characters onto the stage; false when a corrupt picture restarts the chapter.
  bool PlaceStageCharacters();
  // The step's filter names switched on the stage.
  void SwitchStageFilters();
  // The step's vibration, when the player's option allows it.
  void PlayVibration();
  bool CheckCorruptedFiles();
  void UpdateChapterProgress();
  void ToggleTopPanel();
  void FadeIn(const engine::Ref<engine::ui::CanvasGroup>& group);
  // Short of currency: the out-of-currency offer of product, afterPurchase once it is bought; the store without one.
  void OfferProductOrStore(const AppData::Product* product, std::function<void()> afterPurchase);
  void SendDelayed(int value);
  void Send2();
  void ScheduleTapHint(float seconds);
  void ShowTapHintNow();
  void OpenNamePanel();
  void SaveUsername();
  bool CharactersPlaced() const;
  // A fault of the content the step goes on after, reported with the story position.
  void SoftError(const std::string& where, const std::string& message) const;

  // The end save did not complete the chapter: its step is shown again and waits for the player's tap (one save
  // per tap, never a loop of saves).
  bool endStepShownAgain = false;

  // Each opening and each close starts a new one: an engine or download callback of an earlier one is
  // dropped, so that a reply landing after the screen closed stages nothing on the closed stage.
  int opening_ = 0;
  template <class F> auto ForThisOpening(F callback) {
    return engine::BindToOwner(*this, [this, opening = opening_, callback = std::move(callback)](auto&&... args) {
      if (opening == opening_) callback(std::forward<decltype(args)>(args)...);
    });
  }

private:
  void OnAppPause(bool paused);

  // The chapters a corrupt picture restarted once. All of them, not the last: a match replays its previous
  // chapter before the live one, and remembering only the last would restart the two in turn for ever.
  std::set<std::pair<int, int>> restartedChapters_;
};

} // namespace fk
