/*
 * Runs the step loop that play screens share, and builds the widgets that loop uses. A tap, answer
 * or typed text goes through SendDelayed to Send2, which moves the current step to prevState and
 * sends the reply to the wrapper; the parsed reply comes back in OnDataParsed, fills currState and
 * is drawn by SetupChapterData. The Build methods fill the widget references that the later
 * methods test before use. OpenChapter sets the wrapper and the stage and loads the first state,
 * and CloseChapter saves, stops the timers and shuts the stage down. The timers go by name, so one
 * can be cancelled without touching the others.
 */
#include "player/PlayScreenBase.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "economy/CurrencyView.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/App.h"
#include "engine/Guard.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/world/SpriteRenderer.h"
#include "onboarding/SettingScreen.h"
#include "player/EndOfChapter.h"
#include "player/GamePlayDressUp.h"
#include "player/PlayScreenParts.h"
#include "player/RushModePanel.h"
#include "player/TapAnimation.h"
#include "story/AbsGameSceneView.h"
#include "story/AbsGameSceneWeather.h"
#include "story/GameDataWrapper.h"
#include "story/ReadStoryInt.h"
#include "story/StopWatch.h"
#include "story/StoryScreens.h"
#include "story/records/ProgressReplies.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"
#include "ui/ScaleAnimation.h"

namespace fk {

using engine::Object;
using engine::Ref;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;
using namespace playscreen;

namespace {

void Say(const std::string& line) { engine::Log::Info("GamePlay: " + line); }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layout

void PlayScreenBase::OnCreated() {
  engine::App::Get().OnApplicationPause.Add(*this, [this](bool paused) { OnAppPause(paused); });
}

// The pending calls capture this object, so they must go before it does.
void PlayScreenBase::OnDestroy() { CancelInvoke(); }

// The image has alpha 0: it gives the button a surface to tap without drawing anything.
void PlayScreenBase::BuildTapArea(engine::Scene& scene, Object& root) {
  Object& tapArea = popup::Fill(scene, root, "TapArea");
  tapArea.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0};
  tapArea.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnTapAnywhere(); });
}

// Fills entry i of answerSlots, so i must be a valid index there. The click handler copies i, and
// OnAnswerButton gets the slot number, not the answer's value.
void PlayScreenBase::BuildAnswerSlot(engine::Scene& scene, Object& parent, int i, engine::Vec2 anchor,
                                     engine::Vec2 size, engine::Vec2 position) {
  const std::string name = "Answer" + std::to_string(i);
  Object& slot = popup::Place(scene, parent, name.c_str(), anchor, anchor, size, position);
  slot.AddComponent<engine::ui::Image>().color = Config::GetColor("gamePlay-answer-background");
  slot.AddComponent<engine::ui::Button>().onClick.Add(*this, [this, i] {
    AudioManager::Instance().PlayButtonClickedSound();
    OnAnswerButton(i);
  });
  AnswerSlot& s = answerSlots[static_cast<std::size_t>(i)];
  s.object = &slot;
  // With centred pivots the text keeps 40 units free on the left and 160 on the right (half of
  // 200, less or plus the shift of 60). The wider side is where the price and the star stand.
  s.text =
      &AddText(scene, slot, "Text", 40, {0, 0}, {1, 1}, {-200, -20}, {-60, 0}, engine::ui::TextAnchor::MiddleCenter);
  s.price = &AddText(scene, slot, "Price", 36, {1, 0.5f}, {1, 0.5f}, {100, 60}, {-125, 0},
                     engine::ui::TextAnchor::MiddleRight);
  s.star = &AddPanel(scene, slot, "Star", {1, 0.5f}, {1, 0.5f}, {50, 50}, {-40, 0}, {1, 0.8f, 0.2f, 1});
  s.pulse = &slot.AddComponent<ScaleAnimation>();
  // The screen starts the pulse of a paid answer when it fills the slot: a free one, shown for the first time, must
  // not start pulsing by itself.
  s.pulse->PlayAnimationOnStart = false;
}

// One box serves two purposes: the text a story step asks for, and the change of name from the
// menu. isUsernameUpdating tells OnInputDataOK which of them the OK button ends. The box starts
// hidden, and ShowInputBox or OpenNamePanel fills and shows it.
void PlayScreenBase::BuildInputBox(engine::Scene& scene, Object& root) {
  Object& input = popup::Place(scene, root, "InputBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 520}, {0, 0});
  input.AddComponent<engine::ui::Image>().sprite = "popup_background";
  inputBox = &input;
  inputGroup = &input.AddComponent<CanvasGroup>();
  inputLabel =
      &AddText(scene, input, "Label", 44, {0, 1}, {1, 1}, {-80, 100}, {0, -80}, engine::ui::TextAnchor::MiddleCenter);
  Object& field = popup::Place(scene, input, "InputField", {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 120}, {0, 20});
  field.AddComponent<engine::ui::Image>().color = {1, 1, 1, 1};
  auto& fieldWidget = field.AddComponent<engine::ui::InputField>();
  inputPlaceholder =
      &AddText(scene, field, "Placeholder", 40, {0, 0}, {1, 1}, {-40, 0}, {0, 0}, engine::ui::TextAnchor::MiddleLeft);
  inputPlaceholder->color = {0.5f, 0.5f, 0.5f, 1};
  auto& fieldText =
      AddText(scene, field, "Text", 40, {0, 0}, {1, 1}, {-40, 0}, {0, 0}, engine::ui::TextAnchor::MiddleLeft);
  fieldText.color = {0.1f, 0.1f, 0.1f, 1};
  fieldWidget.textComponent = &fieldText;
  fieldWidget.placeholder = inputPlaceholder;
  // The filter runs on each change of the text, so emoji are gone before OK reads the field.
  fieldWidget.onValueChanged.Add(*this, [this](const std::string& text) { FilterEmoji(text); });
  inputField = &fieldWidget;
  AddButton(scene, input, "OKButton", {0.5f, 0}, {300, 110}, {0, 90}, "OK", [this] { OnInputDataOK(); });
  input.SetActive(false);
}

void PlayScreenBase::BuildTopBar(engine::Scene& scene, Object& root, std::function<void()> onBack,
                                 std::function<void()> onDressUp) {
  // The top: currency, the sliding panel with the chapter's name, the menu and the buttons.
  Object& topArea = popup::Place(scene, root, "TopArea", {0, 1}, {1, 1}, {0, 160}, {0, -80});
  topArea.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0};
  topArea.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnTopScreenClicked(); });
  // The panel rests at y 20, the same place OpenChapter puts it back to. From there ToggleTopPanel
  // moves it to -120 when it slides out and to 100 when it goes away.
  Object& top = AddPanel(scene, root, "TopPanel", {0.5f, 1}, {0.5f, 1}, {1040, 110}, {-20, 20}, {0, 0, 0, 0.6f});
  topPanel = &RectTransform::Of(top);
  topPanelText = &AddText(scene, top, "Text", 38, {0, 0}, {1, 1}, {-40, 0}, {0, 0}, engine::ui::TextAnchor::MiddleLeft);
  Object& dress = popup::Place(scene, root, "DressUpButton", {0.5f, 0}, {0.5f, 0}, {300, 110}, {0, -140});
  RectTransform::Of(dress).pivot = {0.5f, 0}; // at 0 it stands on the bottom edge, at -140 it is gone
  dress.AddComponent<engine::ui::Image>().sprite = "button";
  popup::AddLabel(popup::Fill(scene, dress, "Text"), 36).text = "Dress up";
  dress.AddComponent<engine::ui::Button>().onClick.Add(*this, std::move(onDressUp));
  dressUpButton = &RectTransform::Of(dress);

  Object& currency = popup::Place(scene, root, "CurrencyView", {0, 1}, {0, 1}, {260, 90}, {300, -220});
  currency.AddComponent<engine::ui::Image>().color = {0.2f, 0.2f, 0.3f, 0.9f};
  auto& currencyWidget = currency.AddComponent<CurrencyView>();
  currencyWidget.txtCurrencyBonus =
      &AddText(scene, currency, "Text", 40, {0, 0}, {1, 1}, {-20, 0}, {0, 0}, engine::ui::TextAnchor::MiddleCenter);
  currency.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnSoftCurrencyClicked(); });
  currencyView = &currencyWidget;

  AddButton(scene, root, "ThreeDotsButton", {1, 1}, {120, 90}, {-80, -220}, "...",
            [this] { OnThreeDotsClickedEvent(); });
  AddButton(scene, root, "BackButton", {0, 1}, {120, 90}, {80, -220}, "<", std::move(onBack));

  auto& level = AddText(scene, root, "LevelText", 34, {1, 1}, {1, 1}, {120, 50}, {-80, -300},
                        engine::ui::TextAnchor::MiddleCenter);
  levelText = &level;
  Object& slider = popup::Place(scene, root, "ChapterProgress", {1, 1}, {1, 1}, {200, 16}, {-180, -300});
  slider.AddComponent<engine::ui::Image>().color = {1, 1, 1, 0.3f};
  Object& fill = popup::Place(scene, slider, "Fill", {0, 0}, {1, 1}, {0, 0});
  fill.AddComponent<engine::ui::Image>().color = {1, 0.8f, 0.2f, 1};
  auto& sliderWidget = slider.AddComponent<engine::ui::Slider>();
  sliderWidget.fillRect = &RectTransform::Of(fill);
  progressSlider = &sliderWidget;
}

// Stacks the entries downwards in steps of 145, which leaves 25 between buttons 120 high: their
// centres lie at -110, -255, -400 and so on. Seven entries fit into the height of 1100 (the last
// centre is at -980); an eighth would be centred at -1125, below the panel.
void PlayScreenBase::BuildTopRightMenu(engine::Scene& scene, Object& root, const std::vector<MenuEntry>& entries) {
  Object& menu = popup::AddPanel(scene, root, {760, 1100});
  menu.SetName("TopRightMenu");
  float y = -110;
  for (const MenuEntry& entry : entries) {
    AddButton(scene, menu, entry.name, {0.5f, 1}, {560, 120}, {0, y}, entry.caption, entry.handler);
    y -= 145;
  }
  topRightMenu = &menu;
  menu.SetActive(false);
}

// Creates the parts that some steps switch on. The rush and end panels and the event picture are
// switched off by HideAllPanels at each opening, so a step that needs one must show it again.
void PlayScreenBase::BuildStepHelpers(engine::Scene& scene, Object& root) {
  Object& rush = popup::Place(scene, root, "RushModePanel", {0.5f, 0}, {0.5f, 0}, {1000, 400}, {0, 300});
  rushPanel = &RushModePanel::Create(scene, rush);
  Object& end = popup::Place(scene, root, "EndOfChapter", {0, 0}, {1, 1}, {0, 0});
  endOfChapter = &EndOfChapter::Create(scene, end);
  Object& eventPic = popup::Place(scene, root, "EventPicture", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 900});
  eventPicture = &eventPic;
  eventPic.SetActive(false);

  auto& avatar = root.AddComponent<GamePlayDressUp>();
  // The avatar stands on the stage, outside the canvases.
  avatar.avatarImageHolderOnScene = &scene.CreateObject("Avatar", &root).AddComponent<engine::world::SpriteRenderer>();
  dressUp = &avatar;
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

void PlayScreenBase::OpenChapter(const std::vector<std::string>& parameters, AbsGameSceneView& stage,
                                 engine::Color background) {
  // The number grows here and in CloseChapter, so two openings of the same screen object have
  // different numbers.
  ++opening_;
  wrapper = &GameDataWrapper::Instance();
  wrapper->setGamePlayScreen(Ref<AbsGamePlayScreen>(this));
  gameSceneView = &stage;
  stage.wrapper = wrapper;
  stage.isRoomGamePlay = isRoomGamePlay;

  const auto param = [&](std::size_t i) { return i < parameters.size() ? parameters[i] : std::string(); };
  currentGameId = ReadStoryInt(param(0)).value_or(0);
  currentChapterId = ReadStoryInt(param(2)).value_or(0);
  tapDelayOnUser = Config::GetFloat("gamePlay-tapDelayOnUser");

  // Both states must be empty: PlaceStageCharacters compares the music with prevState, and a track
  // left there from the last chapter would keep the same track from being started in this one.
  currState.Reset();
  prevState.Reset();

  stage.EnableDisable(true);
  stage.CustomInit();
  stage.SetDefaultBackgroundColor(background);
  if (AbsGameSceneWeather* weather = stage.gameSceneWeather.Get()) {
    weather->EnableDisable(true);
    weather->CustomInit();
  }

  SetActive(topRightMenu, false);
  isOpenChildObject = false;
  HideTapHint();
  HideAllPanels();

  // Stops the old timer and tween and puts the panel back to 20, so that ToggleTopPanel below
  // finds it above -100 and slides it out. Left at -120 from an earlier opening, the same call
  // would put it away.
  CancelInvoke("ToggleTopPanel");
  if (topPanel) {
    engine::Tween::Kill(topPanel->GetObject());
    topPanel->anchoredPosition = {-20, 20};
  }
  if (topPanelText) topPanelText->text = param(1) + ", " + param(3);
  if (dressUpButton) {
    engine::Tween::Kill(dressUpButton->GetObject());
    dressUpButton->anchoredPosition = {0, -140};
  }
  ToggleTopPanel();

  // Both states are already empty here, so the effect is on the stage and the weather, which begin
  // a new round of adding. The first state must be copied in after this, since the move resets
  // currState.
  MoveCurrentToPrevious();
  wrapper->GetInitialGamePlayScreenState().CopyTo(currState);
  // Until this is set again, OnInputDataOK refuses a story input.
  nextEnabled = false;
  numberOfTaps = wrapper->GetNumberOfTaps();
}

void PlayScreenBase::CloseChapter() {
  ++opening_;
  if (wrapper) wrapper->SaveCurrentStateOnServer(true, nullptr, nullptr);
  StopWatch::Stop(StopWatchReason::LOADING_CANCELED);
  AudioManager& audio = AudioManager::Instance();
  audio.PlayGamePlayMusic(0);
  audio.StopAssetCacheSound();
  // Without a name this drops every timer of the screen, among them the delayed send, the camera
  // zoom, the tap hint and the top panel. It comes before CustomDone so that none of them reaches
  // a stage that is already shut down.
  CancelInvoke();
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->CustomDone();
    if (AbsGameSceneWeather* weather = stage->gameSceneWeather.Get()) weather->CustomDone();
  }
}

void PlayScreenBase::HideAllPanels() {
  // The empty reference stands in when there is no currency view, which must not be dereferenced
  // to get its object.
  SetActive(currencyView ? Ref<Object>(&currencyView->GetObject()) : Ref<Object>(), false);
  SetActive(inputBox, false);
  SetActive(answersPanel, false);
  if (rushPanel) rushPanel->EnableDisable(false);
  SetActive(eventPicture, false);
  if (endOfChapter) endOfChapter->EnableDisable(false);
}

// ---------------------------------------------------------------------------------------------------------------
// The step loop

bool PlayScreenBase::PlaceStageCharacters() {
  AbsGameSceneView* stage = gameSceneView.Get();
  AssetCache& cache = AssetCache::Instance();
  if (stage && currState.sceneBackgroundUrl && !currState.sceneBackgroundUrl->empty()) {
    stage->SetBackground(cache.LoadSprite(*currState.sceneBackgroundUrl));
    if (CheckCorruptedFiles()) return false;
  }
  // Music starts when the step names a track other than the previous step's. A track that goes on
  // over several steps is therefore not started afresh at each of them.
  if (!currState.loopMusicUrl.empty() && currState.loopMusicUrl != prevState.loopMusicUrl)
    cache.PlayAudio(currState.loopMusicUrl, false, false);
  if (stage) {
    // The count goes to 0 even when nobody is placed afterwards, so characters of the last step do
    // not carry over.
    stage->SetNumberOfCharacters(0);
    if (CharactersPlaced() && currState.characters) {
      for (const auto& character : *currState.characters) {
        if (character.isAnimation) {
          stage->AddCharacter(character.characterName, character.npc_id, nullptr, true, character.mediaUrl,
                              character.asset);
        } else {
          AbsGameSceneView::SpritePtr sprite =
              character.mediaUrl.empty() ? nullptr : cache.LoadSprite(character.mediaUrl);
          stage->AddCharacter(character.characterName, character.npc_id, std::move(sprite), false, "", nullptr);
          if (CheckCorruptedFiles()) return false;
        }
      }
    }
    if (currState.npcHiddenFaces)
      for (const auto& name : *currState.npcHiddenFaces) stage->SetHideCharacter(name);
    stage->SetFocusOn(currState.npcName);
    // This comes last because it has to overrule the characters added above: calls and messages
    // show their own overlay.
    if (currState.isCallMode || currState.isSMSMode) stage->ForceNoCharacters();
  }
  return true;
}

// Goes through the whole list, so a step can have several filters at once, and two of them are
// known under two spellings. A name not listed here is skipped without a report. This method
// switches filters on and leaves switching them off to others.
void PlayScreenBase::SwitchStageFilters() {
  AbsGameSceneView* stage = gameSceneView.Get();
  if (stage && currState.filters) {
    for (const std::string& name : *currState.filters) {
      if (name == "black")
        stage->SetFilter_Black(true);
      else if (name == "black-and-white")
        stage->SetFilter_Grayscale(true);
      else if (name == "blood")
        stage->SetFilter_Blood(true);
      else if (name == "screen-broken" || name == "screen_broken")
        stage->SetFilter_BrokenGlass(true);
      else if (name == "flashback" || name == "flash_back")
        stage->SetFilter_Flashback(true);
      else if (name == "blur")
        stage->SetFilter_Blur(true);
      else if (name == "trauma")
        stage->SetFilter_Trauma(true);
      else if (name == "drunk")
        stage->SetFilter_Drunk(true);
      else if (name == "thoughts")
        stage->SetFilter_Thought(true);
    }
  }
}

// Reads the plan as whole numbers separated by commas: "200,100" gives a pattern of two entries.
// One bad or negative item rejects the whole plan, so "100,-5" does not vibrate for 100 first but
// ends in the soft error. An empty plan ends there too.
void PlayScreenBase::PlayVibration() {
  AudioManager& audio = AudioManager::Instance();
  if (audio.IsVibrationEnabled()) {
    std::vector<long> pattern;
    bool ok = true;
    std::string_view plan = currState.events_vibrationPlan;
    while (!plan.empty() && ok) {
      const std::size_t comma = plan.find(',');
      const std::string_view item = plan.substr(0, comma);
      const std::optional<int> value = ReadStoryInt(item);
      ok = value && *value >= 0;
      if (ok) pattern.push_back(*value);
      // After the last item there is no comma, and the emptied plan ends the loop.
      plan = comma == std::string_view::npos ? std::string_view() : plan.substr(comma + 1);
    }
    if (ok && !pattern.empty())
      engine::Haptics::Get().Vibrate(pattern, -1);
    else
      SoftError("GamePlayScreen.Vibrate", "The vibration plan \"" + currState.events_vibrationPlan +
                                              "\" is not a list of whole numbers: no vibration.");
  }
}

// Shows answer i of currState in slot i and returns its price. answerTexts must be present and
// longer than i, as it is read unchecked. The price list may be missing or shorter: with prices
// {0, 5} and three answers, the third counts as free, shows no number or star and does not pulse.
int PlayScreenBase::FillAnswerSlot(std::size_t i, float paidSpacing, float freeSpacing) {
  AnswerSlot& slot = answerSlots[i];
  const int price =
      currState.answerTextsPrices && i < currState.answerTextsPrices->size() ? (*currState.answerTextsPrices)[i] : 0;
  SetActive(slot.object, true);
  if (slot.text) {
    slot.text->text = (*currState.answerTexts)[i];
    slot.text->italic = currState.answersOptionThoughts;
  }
  if (slot.price) slot.price->text = price >= 1 ? std::to_string(price) : std::string();
  SetActive(slot.star, price > 0);
  if (slot.pulse) {
    if (price > 0)
      slot.pulse->StartAnimation();
    else
      slot.pulse->StopAnimation();
  }
  slot.bottomSpacing = price >= 1 ? paidSpacing : freeSpacing;
  return price;
}

// Chooses the text the field starts with. It is the step's default, except that a variable named
// "username" takes the remembered first name if that is not empty. The field is set in either
// case, which also clears what was typed at an earlier step.
void PlayScreenBase::ShowInputBox() {
  if (!inputBox) return;
  if (inputPlaceholder) inputPlaceholder->text = currState.sceneInputPanelPlaceholderText;
  if (inputLabel) inputLabel->text = currState.sceneInputPanelLabelText;
  std::string value = currState.sceneInputPanelDefaultText;
  if (currState.inputPanelVarName == "username") {
    if (GameManager* root = GameManager::Instance(); root && root->gameData) {
      const std::string& remembered = root->gameData->DataPersistent.DefaultUserFirstname();
      if (!remembered.empty()) value = remembered;
    }
  }
  if (inputField) inputField->SetText(value);
  inputBox->SetActive(true);
}

void PlayScreenBase::ZoomOnSpeaker() {
  AbsGameSceneView* stage = gameSceneView.Get();
  if (!stage) return;
  // Without a character on the step there is no face to set either, so the camera goes back and
  // the rest is skipped.
  if (!currState.sceneHasNPC) {
    stage->CameraZoomOut();
    return;
  }
  if (currState.npcZoom) stage->SetZoomInCharacter(currState.npcName);
  // The zoom waits a second and looks the stage up again when it runs, as the stage may be gone by
  // then. Calls, messages and room play keep the camera where it is.
  if (!currState.npcName.empty() && !currState.isCallMode && !currState.isSMSMode && !isRoomGamePlay)
    Invoke("CameraZoomIn", 1.0, [this] {
      if (AbsGameSceneView* s = gameSceneView.Get()) s->CameraZoomIn();
    });
  stage->SetFace(currState.npcFace);
}

// Cancelling first leaves one pending hint at most, counted from the latest request.
void PlayScreenBase::ScheduleTapHint(float seconds) {
  CancelInvoke("EnableTapHelper");
  Invoke("EnableTapHelper", seconds, [this] { ShowTapHintNow(); });
}

void PlayScreenBase::SoftError(const std::string& where, const std::string& message) const {
  ErrorReporting::SendSoftErrorInfo(where, message + (wrapper ? wrapper->PositionText() : std::string()));
}

// A new showing starts without the ready callback of the last one. Both fields are cleared before
// the object becomes active, and hiding leaves them alone.
void PlayScreenBase::EnableDisableObject(bool value) {
  if (value) {
    onReadyFunc = nullptr;
    wasOnReadyCalled = false;
  }
  GetObject().SetActive(value);
}

void PlayScreenBase::OnAppPause(bool paused) {
  // Saves when the app is paused, not when it resumes, and just for a visible screen that has
  // opened a chapter; before the first OpenChapter there is no wrapper to save with.
  if (!paused || !GetObject().ActiveInHierarchy() || !wrapper) return;
  engine::Log::Info("GamePlay: the app goes to the background: saving the progress");
  wrapper->SaveCurrentStateOnServer(false, nullptr, nullptr);
  engine::Log::Info("GamePlay: progress save sent");
}

// Leaves currState empty, so callers must read what they need from it first, or read it from
// prevState afterwards, as Send2 does.
void PlayScreenBase::MoveCurrentToPrevious() {
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->StartAdding();
    if (AbsGameSceneWeather* weather = stage->gameSceneWeather.Get()) weather->StartAdding();
  }
  currState.CopyTo(prevState);
  currState.Reset();
}

// Takes the next step from the wrapper. The loading panel that SendDelayed switched on goes off
// last, once the new step has been set up.
void PlayScreenBase::OnDataParsed(const GamePlayScreenState& state) {
  endStepShownAgain = false;
  state.CopyTo(currState);
  SetupChapterData();
  if (wrapper) wrapper->EnableLoadingPanel(false);
}

void PlayScreenBase::OnEndSaved(const SaveGameStateResponse::Payload& payload) {
  EndSaved.Raise(payload);
  // The chapter is not complete yet, so the same step is drawn again with its completed flag off.
  // endStepShownAgain stays set until the next parsed step clears it.
  if (!payload.is_completed) {
    currState.endOfChapter_Completed = false;
    endStepShownAgain = true;
    SetupChapterData();
    return;
  }
  if (!payload.is_next_chapter || !wrapper) return;
  // The next chapter starts inside the open screen, without another OpenChapter: its first state
  // replaces the current step and is drawn at once.
  wrapper->AdvanceToNextChapterImmediately(ForThisOpening([this] {
                                             MoveCurrentToPrevious();
                                             wrapper->GetInitialGamePlayScreenState().CopyTo(currState);
                                             SetupChapterData();
                                           }),
                                           payload.next_chapter_type);
}

// Tells whether the other characters may stand on the stage. They give way just when a full-screen
// avatar is in use and the step is the player's own line or thought. Without the dress-up part
// nobody is placed.
bool PlayScreenBase::CharactersPlaced() const {
  if (!dressUp) return false;
  if (!dressUp->HasDressUpAvatarEnabled() || !dressUp->HasFullScreenAvatar()) return true;
  return !currState.sceneHasMe && !currState.sceneHasMeThoughts;
}

// Returns true when the chapter is being restarted, and the caller must then leave the step. The
// flag is shared by all users of the cache, so it is cleared at once and one bad picture is not
// reported twice.
bool PlayScreenBase::CheckCorruptedFiles() {
  if (!AssetCache::flagReloadAssets) return false;
  AssetCache::flagReloadAssets = false;
  // Once per chapter: a picture that stays broken after a fresh download is shown blank rather than restarted
  // over and over.
  const int gameId = wrapper ? wrapper->GetGameID() : currentGameId;
  const int chapterId = wrapper ? wrapper->GetGameWrapperState().chapter_id : currentChapterId;
  // The first failure in game 12, chapter 3 inserts the pair and restarts the chapter. A second
  // one finds the pair already there and returns false, so the step goes on.
  if (!restartedChapters_.emplace(gameId, chapterId).second) return false;
  Say("a picture of the chapter is corrupt: the chapter starts again");
  // The engine's story type goes with the restart: with "" a match or event id would be asked of the plain stories.
  StoryScreens::Get().ShowChapterTitle(
      {std::to_string(gameId), "", std::to_string(chapterId), "", wrapper ? wrapper->GetGameType() : std::string()});
  return true;
}

void PlayScreenBase::FadeIn(const Ref<CanvasGroup>& group) {
  if (!group) return;
  // The group turns invisible at once, so it cannot flash at full strength before the first tween
  // step. The tween's functions hold a reference and test it each time, because the group may be
  // destroyed during the fade.
  group->alpha = 0;
  engine::Tween::To(
      group->GetObject(), [group] { return group ? group->alpha : 0.0f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      1.0f, FadeTime("gamePlay-textBubbleFadeIn"));
}

void PlayScreenBase::UpdateChapterProgress() {
  // These values stand when there is no meter: level 1 and an empty bar.
  int level = 1, current = 0, need = 1;
  if (wrapper)
    if (const GameContent::ChapterProgress* meter = wrapper->GetChapterProgress()) {
      level = meter->level;
      current = meter->experience_current;
      need = meter->experience_need;
    }
  if (levelText) levelText->text = std::to_string(level);
  // The casts keep the fraction: 30 of 120 gives 0.25, where whole numbers would give 0. A need of
  // 0 shows an empty bar instead of dividing by it.
  if (progressSlider) progressSlider->SetValue(need != 0 ? static_cast<float>(current) / static_cast<float>(need) : 0);
}

// Slides the panel out or away, judged by where it is now. At 20 or 100 it lies above -100, so it
// moves to -120, the dress-up button rises, and a timer calls this again after 5 seconds. That
// call, or an earlier tap, finds -120 and sends both away.
void PlayScreenBase::ToggleTopPanel() {
  if (!topPanel || !dressUpButton) return;
  engine::Tween::Kill(topPanel->GetObject());
  engine::Tween::Kill(dressUpButton->GetObject());
  const auto slideY = [](RectTransform& rect, float y, float seconds) {
    return SlideY(rect, y, seconds).SetEase(engine::Ease::OutCubic);
  };
  if (topPanel->anchoredPosition.y > -100) {
    slideY(*topPanel.Get(), -120, 0.5f);
    slideY(*dressUpButton.Get(), 0, 0.5f);
    Invoke("ToggleTopPanel", 5.0, [this] { ToggleTopPanel(); });
  } else {
    slideY(*topPanel.Get(), 100, 0.6f);
    slideY(*dressUpButton.Get(), -140, 0.5f);
    // After a tap that closes the panel early, the 5-second timer is still waiting and would open
    // the panel again.
    CancelInvoke("ToggleTopPanel");
  }
}

BaseGameWrapper* PlayScreenBase::AnswerEngine() { return wrapper; }

// After the purchase the same answer is pressed again for the player, with the same slot number n.
void PlayScreenBase::OfferCurrency(const AppData::Product* product, int n) {
  OfferProductOrStore(product, [this, n] { OnAnswerButton(n); });
}

// A known product is offered in the modal, and afterPurchase runs from there. Without a product
// the whole store opens and afterPurchase is dropped, so the player has to choose again after
// coming back.
void PlayScreenBase::OfferProductOrStore(const AppData::Product* product, std::function<void()> afterPurchase) {
  if (product) {
    if (StoreModalCanvas* modal = StoreModalCanvas::Instance())
      modal->ShowProduct(product, engine::BindToOwner(*this, std::move(afterPurchase)), nullptr);
  } else if (StoreScreen::Instance()) {
    BackStackManager::Instance().PushScene(StoreScreen::Instance(), true, {});
  }
}

void PlayScreenBase::SendChosenAnswer(int value) {
  if (currencyView) currencyView->GetObject().SetActive(false);
  SendDelayed(value);
}

void PlayScreenBase::SendDelayed(int value) {
  // Input is shut and the loading panel shown before the delay starts, not after it, so a second
  // press of OK in the meantime is refused.
  nextEnabled = false;
  if (wrapper) wrapper->EnableLoadingPanel(true);
  // Kept in a field for the delayed call; Send2 reads it on a step with answers.
  _send2Param = value;
  // A replay sends at once: it does not wait for the player.
  if (tapDelayOnUser > 0 && !currState.fastPlayBackMode)
    Invoke("_Send2", tapDelayOnUser, [this] { Send2(); });
  else
    Send2();
}

// Sends the reply for the current step. Everything that depends on currState is read before
// MoveCurrentToPrevious empties it, and the input branch looks into prevState after the move.
void PlayScreenBase::Send2() {
  if (!wrapper) return;
  auto onParsed = ForThisOpening([this](const GamePlayScreenState& next) { OnDataParsed(next); });
  if (currState.sceneHasInputPanel) {
    MoveCurrentToPrevious();
    const std::string raw = inputField ? inputField->text() : std::string();
    const std::string text = engine::TrimWhiteSpace(raw);
    // The name is remembered as typed, while the story gets it without the spaces around it.
    if (prevState.inputPanelVarName == "username")
      if (GameManager* root = GameManager::Instance(); root && root->gameData)
        root->gameData->DataPersistent.DefaultUserFirstname(raw);
    engine::Log::Info("Entered InputPanelText: " + text);
    wrapper->SendInputString(text, onParsed);
    return;
  }
  // A step with answers sends the chosen value. A step without them sends its single value if it
  // has exactly one, so {7} sends 7; otherwise it sends 1.
  int value = 1;
  if (currState.sceneHasAnswers)
    value = _send2Param;
  else if (Size(currState.answerTextsValue) == 1)
    value = currState.answerTextsValue->front();
  MoveCurrentToPrevious();
  wrapper->SendAnswer(value, onParsed);
}

void PlayScreenBase::OnInputDataOK() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (wrapper && wrapper->IsLoadingPanelEnabled()) return;
  // The change of name is checked before nextEnabled, so it also works on a step that takes no
  // input, and its text is not sent as a story reply.
  if (isUsernameUpdating) return SaveUsername();
  if (!nextEnabled || !inputField) return;
  // A text of nothing but spaces is ignored. nextEnabled is still set at this point, so the player
  // can type again and press OK.
  if (engine::TrimWhiteSpace(inputField->text()).empty()) return;
  nextEnabled = false;
  // The 0 is a filler: on an input step Send2 sends the typed text and returns before it looks at
  // the value.
  SendDelayed(0);
}

std::string PlayScreenBase::WithoutEmoji(const std::string& text) {
  std::string result = engine::RemoveCodePoints(text, engine::IsOutsideBmp);
  result = engine::RemoveCodePoints(result, engine::IsPrivateUse);
  result = engine::RemoveCodePoints(result, engine::IsUnassigned);
  // The range from 0x2702 to 0x27B0, both ends included, lies inside the basic plane, so the first
  // pass does not catch it.
  return engine::RemoveCodePoints(result, [](char32_t c) { return c >= 0x2702 && c <= 0x27B0; });
}

void PlayScreenBase::FilterEmoji(const std::string& text) {
  std::string filtered = WithoutEmoji(text);
  // Writes back just when something was removed. A filtered text passes through unchanged, so a
  // change event raised by SetText would stop here instead of going round again.
  if (filtered != text && inputField) inputField->SetText(std::move(filtered));
}

void PlayScreenBase::ShowTapHintNow() {
  engine::Guarded("GamePlay tap hint", [this] {
    // The setting and the step are checked when the hint is due, not when it was scheduled, as
    // either can change during the wait.
    if (SettingScreen::IsTapToContinueEnabled() && !currState.sceneHasAnswers)
      if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(true);
  });
}

void PlayScreenBase::HideTapHint() {
  // Hiding also drops a hint that is still waiting, which would otherwise appear later.
  CancelInvoke("EnableTapHelper");
  if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(false);
}

void PlayScreenBase::OnThreeDotsClickedEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, true);
}

void PlayScreenBase::OnTopRightMenu_CloseEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
}

void PlayScreenBase::OnTopRightMenu_ResumeClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
}

void PlayScreenBase::OnTopRightMenu_SettingClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (SettingScreen::Instance()) BackStackManager::Instance().PushScene(SettingScreen::Instance(), true, {});
  SetActive(topRightMenu, false);
}

void PlayScreenBase::OnTopRightMenu_HomeClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopScene();
  SetActive(topRightMenu, false);
}

void PlayScreenBase::OnTopRightMenu_UpdateAvatarClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
}

void PlayScreenBase::OnTopRightMenu_UpdateUsernameClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  engine::Log::Info("OnTopRightMenu_UpdateUsernameClicked");
  SetActive(topRightMenu, false);
  OpenNamePanel();
}

void PlayScreenBase::OpenNamePanel() {
  if (!inputBox) return;
  if (inputLabel) inputLabel->text = LocalizationManager::Instance().GetValueForKey("GAME_INPUT_TITLE");
  if (GameManager* root = GameManager::Instance(); root && root->gameData && inputField) {
    const std::string& remembered = root->gameData->DataPersistent.DefaultUserFirstname();
    if (!remembered.empty()) inputField->SetText(remembered);
  }
  inputBox->SetActive(true);
  FadeIn(inputGroup);
  // From here on OK means saving the name, until SaveUsername resets the flag.
  isUsernameUpdating = true;
}

void PlayScreenBase::SaveUsername() {
  const std::string name = inputField ? inputField->text() : std::string();
  if (GameManager* root = GameManager::Instance(); root && root->gameData)
    root->gameData->DataPersistent.DefaultUserFirstname(name);
  if (wrapper) wrapper->UpdateUsername(name);
  SetActive(inputBox, false);
  isUsernameUpdating = false;
}

void PlayScreenBase::UpdateOpenChildObject() { isOpenChildObject = false; }

void PlayScreenBase::OnSoftCurrencyClicked() {
  if (StoreScreen::Instance()) BackStackManager::Instance().PushScene(StoreScreen::Instance(), true, {});
}

bool PlayScreenBase::IsTopRightMenuShown() const { return IsActive(topRightMenu); }

bool PlayScreenBase::IsInputShown() const { return IsActive(inputBox); }

int PlayScreenBase::ShownAnswerCount() const {
  // Slots keep their own active state when the panel around them is hidden, so the panel has to be
  // asked first.
  if (!IsActive(answersPanel)) return 0;
  int n = 0;
  for (const AnswerSlot& slot : answerSlots) n += IsActive(slot.object) ? 1 : 0;
  return n;
}

} // namespace fk
