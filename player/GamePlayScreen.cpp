#include "player/GamePlayScreen.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/CurrencyView.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/App.h"
#include "engine/BindToOwner.h"
#include "engine/Guard.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/json/Json.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "onboarding/SettingScreen.h"
#include "player/EndOfChapter.h"
#include "player/GamePlayDressUp.h"
#include "player/GamePlayPhoneCall.h"
#include "player/GamePlayPhoneSMS.h"
#include "player/RushModePanel.h"
#include "player/TapAnimation.h"
#include "player/TextTypewriterEffect.h"
#include "services/ShareElement.h"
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
#include "ui/TakeScreenshot.h"

namespace fk {

namespace {

using engine::Object;
using engine::Ref;
using engine::Vec2;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

void Say(const std::string& line) { engine::Log::Info("GamePlay: " + line); }

template <class T> std::size_t Size(const GamePlayScreenState::List<T>& list) { return list ? list->size() : 0; }

void SetActive(const Ref<Object>& object, bool active) {
  if (Object* o = object.Get()) o->SetActive(active);
}

bool IsActive(const Ref<Object>& object) { return object && object->ActiveSelf(); }

// A panel of the play screen that takes no taps: the full-screen tap area under it gets them.
Object& AddPanel(engine::Scene& scene, Object& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                 Vec2 position, engine::Color color) {
  Object& object = popup::Place(scene, parent, name, anchorMin, anchorMax, size, position);
  auto& image = object.AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  return object;
}

engine::ui::Text& AddText(engine::Scene& scene, Object& parent, const char* name, int fontSize, Vec2 anchorMin,
                          Vec2 anchorMax, Vec2 size, Vec2 position, engine::ui::TextAnchor alignment) {
  auto& text = popup::AddLabel(popup::Place(scene, parent, name, anchorMin, anchorMax, size, position), fontSize);
  text.alignment = alignment;
  return text;
}

engine::ui::Button& AddButton(engine::Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 size,
                              Vec2 position, const char* caption, std::function<void()> onClick) {
  Object& object = popup::Place(scene, parent, name, anchor, anchor, size, position);
  object.AddComponent<engine::ui::Image>().sprite = "button";
  if (caption && *caption) popup::AddLabel(popup::Fill(scene, object, "Text"), 40).text = caption;
  auto& button = object.AddComponent<engine::ui::Button>();
  button.onClick.Add(std::move(onClick));
  return button;
}

// A bubble panel at the bottom of the screen: header (optional), text, its group and typewriter.
GamePlayScreen::Bubble MakeBubble(engine::Scene& scene, Object& parent, const char* name, engine::Color color,
                                  bool withHeader, GamePlayScreen& screen) {
  GamePlayScreen::Bubble bubble;
  Object& panel = AddPanel(scene, parent, name, {0.5f, 0}, {0.5f, 0}, {1000, 200}, {0, 260}, color);
  RectTransform::Of(panel).pivot = {0.5f, 0};
  bubble.object = &panel;
  bubble.rect = &RectTransform::Of(panel);
  bubble.group = &panel.AddComponent<CanvasGroup>();
  if (withHeader) {
    auto& header =
        AddText(scene, panel, "Header", 40, {0, 1}, {1, 1}, {-60, 60}, {0, -40}, engine::ui::TextAnchor::MiddleLeft);
    header.bold = true;
    bubble.header = &header;
  }
  auto& text = AddText(scene, panel, "Text", 42, {0, 0}, {1, 1}, {-60, withHeader ? -100.0f : -40.0f},
                       {0, withHeader ? -30.0f : 0.0f}, engine::ui::TextAnchor::MiddleLeft);
  bubble.text = &text;
  auto& typewriter = text.GetObject().AddComponent<TypeWriter::TextTypewriterEffect>();
  typewriter.textComponent = &text;
  typewriter.PrintCompleted.Add(screen, [&screen] { screen.OnTypeTextCompleted(); });
  bubble.typewriter = &typewriter;
  panel.SetActive(false);
  return bubble;
}

float FadeTime(const char* key) { return std::max(0.0f, Config::GetFloat(key)); }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layout

GamePlayScreen& GamePlayScreen::Create(engine::Scene& scene, Object& parent) {
  Object& root = popup::Fill(scene, parent, "GamePlayScreen");
  return root.AddComponent<GamePlayScreen>();
}

void GamePlayScreen::OnCreated() {
  engine::Scene& scene = GetScene();
  Object& root = GetObject();
  screenshotArea = &RectTransform::Of(root);

  // Taps anywhere: the lowest layer of the screen, so that buttons above take their own clicks.
  Object& tapArea = popup::Fill(scene, root, "TapArea");
  tapArea.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0};
  tapArea.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnTapAnywhere(); });
  // The phone stands in front of the stage and behind the panels: narration, thoughts, answers and the input of a
  // message plan show over it.
  phoneSMS = &GamePlayPhoneSMS::Create(scene, root);
  phoneCall = &GamePlayPhoneCall::Create(scene, root);

  narrative = MakeBubble(scene, root, "NarrativePanel", {0.1f, 0.1f, 0.15f, 0.9f}, false, *this);
  npc = MakeBubble(scene, root, "NpcPanel", {0.95f, 0.95f, 0.97f, 0.95f}, true, *this);
  npc.text->color = npc.header->color = {0.1f, 0.1f, 0.15f, 1};
  npcVoiceMarker =
      &AddPanel(scene, *npc.object.Get(), "VoiceMarker", {0, 1}, {0, 1}, {60, 60}, {60, 30}, {0.3f, 0.3f, 0.4f, 1});
  npcSpeechPointer = &AddPanel(scene, *npc.object.Get(), "SpeechPointer", {0.5f, 1}, {0.5f, 1}, {60, 40}, {0, 20},
                               {0.95f, 0.95f, 0.97f, 1});
  me = MakeBubble(scene, root, "MePanel", {0.55f, 0.2f, 0.45f, 0.95f}, true, *this);
  meThoughts = MakeBubble(scene, root, "MeThoughtsPanel", {0.3f, 0.3f, 0.45f, 0.9f}, true, *this);
  meThoughts.text->italic = true;

  auto& measure = AddText(scene, root, "MeasureText", 42, {0.5f, 0}, {0.5f, 0}, {880, 100}, {0, 0},
                          engine::ui::TextAnchor::UpperLeft);
  measure.GetObject().SetActive(false);
  measureText = &measure;

  // Answers: eight slots from the top of the panel down.
  Object& answers = popup::Place(scene, root, "AnswersPanel", {0.5f, 0}, {0.5f, 0}, {1000, 1200}, {0, 860});
  answersPanel = &answers;
  answersGroup = &answers.AddComponent<CanvasGroup>();
  thoughtCircles = &AddPanel(scene, answers, "ThoughtCircles", {0, 1}, {0, 1}, {60, 60}, {40, 0}, {1, 1, 1, 0.8f});
  for (int i = 0; i < kAnswerSlots; ++i) {
    const std::string name = "Answer" + std::to_string(i);
    Object& slot = popup::Place(scene, answers, name.c_str(), {0.5f, 1}, {0.5f, 1}, {940, 130},
                                {0, -80.0f - 150.0f * static_cast<float>(i)});
    slot.AddComponent<engine::ui::Image>().color = Config::GetColor("gamePlay-answer-background");
    slot.AddComponent<engine::ui::Button>().onClick.Add(*this, [this, i] {
      AudioManager::Instance().PlayButtonClickedSound();
      OnAnswerButton(i);
    });
    AnswerSlot& s = answerSlots[static_cast<std::size_t>(i)];
    s.object = &slot;
    s.text =
        &AddText(scene, slot, "Text", 40, {0, 0}, {1, 1}, {-200, -20}, {-60, 0}, engine::ui::TextAnchor::MiddleCenter);
    s.price = &AddText(scene, slot, "Price", 36, {1, 0.5f}, {1, 0.5f}, {100, 60}, {-125, 0},
                       engine::ui::TextAnchor::MiddleRight);
    s.star = &AddPanel(scene, slot, "Star", {1, 0.5f}, {1, 0.5f}, {50, 50}, {-40, 0}, {1, 0.8f, 0.2f, 1});
    s.pulse = &slot.AddComponent<ScaleAnimation>();
  }
  answers.SetActive(false);

  // The typed input.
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
  fieldWidget.onValueChanged.Add(*this, [this](const std::string& text) { FilterEmoji(text); });
  inputField = &fieldWidget;
  AddButton(scene, input, "OKButton", {0.5f, 0}, {300, 110}, {0, 90}, "OK", [this] { OnInputDataOK(); });
  input.SetActive(false);

  // The top: currency, the sliding panel with the chapter's name, the menu and the buttons.
  Object& topArea = popup::Place(scene, root, "TopArea", {0, 1}, {1, 1}, {0, 160}, {0, -80});
  topArea.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0};
  topArea.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnTopScreenClicked(); });
  Object& top = AddPanel(scene, root, "TopPanel", {0.5f, 1}, {0.5f, 1}, {1040, 110}, {-20, 20}, {0, 0, 0, 0.6f});
  topPanel = &RectTransform::Of(top);
  topPanelText = &AddText(scene, top, "Text", 38, {0, 0}, {1, 1}, {-40, 0}, {0, 0}, engine::ui::TextAnchor::MiddleLeft);
  Object& dress = popup::Place(scene, root, "DressUpButton", {0.5f, 0}, {0.5f, 0}, {300, 110}, {0, -140});
  RectTransform::Of(dress).pivot = {0.5f, 0}; // at 0 it stands on the bottom edge, at -140 it is gone
  dress.AddComponent<engine::ui::Image>().sprite = "button";
  popup::AddLabel(popup::Fill(scene, dress, "Text"), 36).text = "Dress up";
  dress.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { DressUpClickEvent(); });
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
  AddButton(scene, root, "BackButton", {0, 1}, {120, 90}, {80, -220}, "<", [this] { BackEvent(); });
  AddButton(scene, root, "ScreenshotButton", {1, 1}, {120, 90}, {-220, -220}, "[o]",
            [this] { ScreenshotClickEvent(); });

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

  // The play menu.
  Object& menu = popup::AddPanel(scene, root, {760, 1100});
  menu.SetName("TopRightMenu");
  const struct {
    const char* name;
    const char* caption;
    void (GamePlayScreen::*handler)();
  } entries[] = {
      {"ResumeButton", "Resume", &GamePlayScreen::OnTopRightMenu_ResumeClicked},
      {"SettingsButton", "Settings", &GamePlayScreen::OnTopRightMenu_SettingClicked},
      {"HomeButton", "Home", &GamePlayScreen::OnTopRightMenu_HomeClicked},
      {"UpdateAvatarButton", "Avatar", &GamePlayScreen::OnTopRightMenu_UpdateAvatarClicked},
      {"UpdateUsernameButton", "Your name", &GamePlayScreen::OnTopRightMenu_UpdateUsernameClicked},
      {"ShareButton", "Share", &GamePlayScreen::OnShareButtonClickEvent},
      {"CloseButton", "Close", &GamePlayScreen::OnTopRightMenu_CloseEvent},
  };
  float y = -110;
  for (const auto& entry : entries) {
    AddButton(scene, menu, entry.name, {0.5f, 1}, {560, 120}, {0, y}, entry.caption,
              [this, handler = entry.handler] { (this->*handler)(); });
    y -= 145;
  }
  topRightMenu = &menu;
  menu.SetActive(false);

  Object& rush = popup::Place(scene, root, "RushModePanel", {0.5f, 0}, {0.5f, 0}, {1000, 400}, {0, 300});
  rushPanel = &RushModePanel::Create(scene, rush);
  Object& end = popup::Place(scene, root, "EndOfChapter", {0, 0}, {1, 1}, {0, 0});
  endOfChapter = &end.AddComponent<EndOfChapter>();
  Object& eventPic = popup::Place(scene, root, "EventPicture", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 900});
  eventPicture = &eventPic;
  eventPic.SetActive(false);

  auto& avatar = root.AddComponent<GamePlayDressUp>();
  // The avatar stands on the stage, outside the canvases.
  avatar.avatarImageHolderOnScene = &scene.CreateObject("Avatar", &root).AddComponent<engine::world::SpriteRenderer>();
  dressUp = &avatar;
  screenshot = &root.AddComponent<TakeScreenshot>();
  TapAnimation::Create(scene, root);

  engine::App::Get().OnApplicationPause.Add(*this, [this](bool paused) { OnAppPause(paused); });
  root.SetActive(false);
}

void GamePlayScreen::OnDestroy() { CancelInvoke(); }

void GamePlayScreen::SoftError(const std::string& where, const std::string& message) const {
  ErrorReporting::SendSoftErrorInfo(where, message + (wrapper ? wrapper->PositionText() : std::string()));
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

template <class F> auto GamePlayScreen::ForThisOpening(F callback) {
  return engine::BindToOwner(*this, [this, opening = opening_, callback = std::move(callback)](auto&&... args) {
    if (opening == opening_) callback(std::forward<decltype(args)>(args)...);
  });
}

void GamePlayScreen::EnableDisableObject(bool value) {
  if (value) {
    onReadyFunc = nullptr;
    wasOnReadyCalled = false;
  }
  GetObject().SetActive(value);
}

void GamePlayScreen::OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage) {
  ++opening_;
  wrapper = &GameDataWrapper::Instance();
  wrapper->setGamePlayScreen(Ref<AbsGamePlayScreen>(this));
  gameSceneView = &stage;
  stage.wrapper = wrapper;
  stage.isRoomGamePlay = isRoomGamePlay;

  const auto param = [&](std::size_t i) { return i < parameters.size() ? parameters[i] : std::string(); };
  currentGameId = ReadStoryInt(param(0)).value_or(0);
  currentChapterId = ReadStoryInt(param(2)).value_or(0);
  currentChapterSlug = param(3);
  isConfigTextTyperEnabled = Config::GetBool("gamePlay-textTyperEnabled");
  tapDelayOnUser = Config::GetFloat("gamePlay-tapDelayOnUser");

  currState.Reset();
  prevState.Reset();

  stage.EnableDisable(true);
  stage.CustomInit();
  stage.SetDefaultBackgroundColor({0, 0, 0, 1});
  if (AbsGameSceneWeather* weather = stage.gameSceneWeather.Get()) {
    weather->EnableDisable(true);
    weather->CustomInit();
  }
  if (phoneCall) phoneCall->CustomInit();
  if (phoneSMS) phoneSMS->CustomInit(wrapper, this);

  SetActive(topRightMenu, false);
  const int fontSize = Config::GetInt(isRoomGamePlay ? "gamePlayRoom-bubbleFontSize" : "gamePlay-bubbleFontSize");
  for (Bubble* bubble : {&me, &meThoughts, &npc, &narrative})
    if (bubble->text) bubble->text->fontSize = fontSize;
  if (measureText) measureText->fontSize = fontSize;
  isOpenChildObject = false;
  isTextTyping = false;
  HideTapHint();
  HideAllPanels();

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

  MoveCurrentToPrevious();
  wrapper->GetInitialGamePlayScreenState().CopyTo(currState);
  nextEnabled = false;

  if (dressUp && dressUp->HasDressUpAvatarEnabled())
    dressUp->LoadCurrentDressing(wrapper->GetSelectedAvatarID(), isRoomGamePlay);
  numberOfTaps = wrapper->GetNumberOfTaps();
  SetupChapterData();
  if (!currState.musicUrl.empty()) AssetCache::Instance().PlayAudio(currState.musicUrl, true, false);
}

void GamePlayScreen::HideAllPanels() {
  SetActive(currencyView ? Ref<Object>(&currencyView->GetObject()) : Ref<Object>(), false);
  SetActive(inputBox, false);
  for (Bubble* bubble : {&narrative, &npc, &me, &meThoughts}) SetActive(bubble->object, false);
  SetActive(answersPanel, false);
  if (rushPanel) rushPanel->EnableDisable(false);
  SetActive(eventPicture, false);
  if (endOfChapter) endOfChapter->EnableDisable(false);
}

void GamePlayScreen::OnScreenClose() {
  ++opening_;
  if (wrapper) wrapper->SaveCurrentStateOnServer(true, nullptr, nullptr);
  StopWatch::Stop(StopWatchReason::LOADING_CANCELED);
  AudioManager& audio = AudioManager::Instance();
  audio.PlayGamePlayMusic(0);
  audio.StopAssetCacheSound();
  CancelInvoke();
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->CustomDone();
    if (AbsGameSceneWeather* weather = stage->gameSceneWeather.Get()) weather->CustomDone();
  }
  if (phoneSMS) phoneSMS->CustomDone();
  if (phoneCall) phoneCall->CustomDone();
  if (endFunc) endFunc(false);
}

void GamePlayScreen::OnAppPause(bool paused) {
  if (!paused || !GetObject().ActiveInHierarchy() || !wrapper) return;
  engine::Log::Info("GamePlay: the app goes to the background: saving the progress");
  wrapper->SaveCurrentStateOnServer(false, nullptr, nullptr);
  engine::Log::Info("GamePlay: progress save sent");
}

// ---------------------------------------------------------------------------------------------------------------
// The step loop

void GamePlayScreen::MoveCurrentToPrevious() {
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->StartAdding();
    if (AbsGameSceneWeather* weather = stage->gameSceneWeather.Get()) weather->StartAdding();
  }
  currState.CopyTo(prevState);
  currState.Reset();
}

void GamePlayScreen::OnDataParsed(const GamePlayScreenState& state) {
  state.CopyTo(currState);
  SetupChapterData();
  if (wrapper) wrapper->EnableLoadingPanel(false);
}

void GamePlayScreen::SetupChapterData() {
  if (!wrapper) return;
  StepTaken.Raise(currState);
  if (currState.endOfChapter_Completed) {
    if (!endOfChapter) return;
    ++stepsShown;
    endOfChapter->SaveGame(
        ForThisOpening([this](const SaveGameStateResponse::Payload& payload) { OnEndSaved(payload); }), false);
    return;
  }
  if (measureText) measureText->text = currState.text;
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->SetCameraAnimEffects(currState.cameraEffects);
    stage->SetActorAnimEffects(currState.npcAnimEffects);
    stage->SetBackgroundParallaxType(currState.backgroundParallaxType);
  }
  wrapper->LoadAssetsForSequence(ForThisOpening([this] { OnSequenceAssetsLoaded(); }));
}

void GamePlayScreen::OnEndSaved(const SaveGameStateResponse::Payload& payload) {
  EndSaved.Raise(payload);
  if (!payload.is_completed) {
    currState.endOfChapter_Completed = false;
    SetupChapterData();
    return;
  }
  if (!payload.is_next_chapter || !wrapper) return;
  wrapper->AdvanceToNextChapterImmediately(ForThisOpening([this] {
                                             MoveCurrentToPrevious();
                                             wrapper->GetInitialGamePlayScreenState().CopyTo(currState);
                                             SetupChapterData();
                                           }),
                                           payload.next_chapter_type);
}

bool GamePlayScreen::CharactersPlaced() const {
  if (!dressUp) return false;
  if (!dressUp->HasDressUpAvatarEnabled() || !dressUp->HasFullScreenAvatar()) return true;
  return !currState.sceneHasMe && !currState.sceneHasMeThoughts;
}

void GamePlayScreen::OnSequenceAssetsLoaded() {
  AbsGameSceneView* stage = gameSceneView.Get();
  AssetCache& cache = AssetCache::Instance();
  if (stage && currState.sceneBackgroundUrl && !currState.sceneBackgroundUrl->empty()) {
    stage->SetBackground(cache.LoadSprite(*currState.sceneBackgroundUrl));
    if (CheckCorruptedFiles()) return;
  }
  if (!currState.loopMusicUrl.empty() && currState.loopMusicUrl != prevState.loopMusicUrl)
    cache.PlayAudio(currState.loopMusicUrl, false, false);
  if (stage) {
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
          if (CheckCorruptedFiles()) return;
        }
      }
    }
    if (currState.npcHiddenFaces)
      for (const auto& name : *currState.npcHiddenFaces) stage->SetHideCharacter(name);
    stage->SetFocusOn(currState.npcName);
    if (currState.isCallMode || currState.isSMSMode) stage->ForceNoCharacters();
  }
  const float t = ClosePreviousBubbles();
  if (stage) stage->FinishedAddingCharacters();
  HideTapHint();
  if (t > 0)
    Invoke("ShowElements", t, [this] { ShowElements(); });
  else
    ShowElements();
  CheckExtraEvents();
  UpdateChapterProgress();
}

bool GamePlayScreen::CheckCorruptedFiles() {
  if (!AssetCache::flagReloadAssets) return false;
  AssetCache::flagReloadAssets = false;
  // Once per chapter: a picture that stays broken after a fresh download is shown blank rather than restarted
  // over and over.
  const int gameId = wrapper ? wrapper->GetGameID() : currentGameId;
  const int chapterId = wrapper ? wrapper->GetGameWrapperState().chapter_id : currentChapterId;
  if (restartedFor_ == std::make_pair(gameId, chapterId)) return false;
  restartedFor_ = {gameId, chapterId};
  Say("a picture of the chapter is corrupt: the chapter starts again");
  // The engine's story type goes with the restart: with "" a match or event id would be asked of the plain stories.
  StoryScreens::Get().ShowChapterTitle(
      {std::to_string(gameId), "", std::to_string(chapterId), "", wrapper ? wrapper->GetGameType() : std::string()});
  return true;
}

float GamePlayScreen::ClosePreviousBubbles() {
  SetActive(eventPicture, false);
  AbsGameSceneView* stage = gameSceneView.Get();
  const bool backgroundChanges = stage && stage->HasBackgroundTransition();
  const float fadeOut = FadeTime("gamePlay-textBubbleFadeOut");
  float t = 0;
  const auto close = [&](bool before, bool now, const Ref<Object>& object, const Ref<CanvasGroup>& group) {
    if (!(before && (!now || backgroundChanges))) return;
    if (!IsActive(object)) return;
    t = fadeOut;
    Ref<Object> target = object;
    const bool keep = now;
    engine::Tween::To(
        *object.Get(), [group] { return group ? group->alpha : 0.0f; },
        [group](float a) {
          if (group) group->alpha = a;
        },
        0.0f, fadeOut)
        .OnComplete([target, keep] {
          if (!keep) SetActive(target, false);
        });
  };
  close(prevState.sceneHasNarrative, currState.sceneHasNarrative, narrative.object, narrative.group);
  // In message mode the character's and the player's lines go into the phone: their panels are not shown then, so
  // a panel still up from before closes when the phone takes its place.
  const bool npcBefore = prevState.sceneHasNPC && !prevState.isSMSMode;
  const bool npcNow = currState.sceneHasNPC && !currState.isSMSMode;
  const bool meBefore = prevState.sceneHasMe && !prevState.isSMSMode;
  const bool meNow = currState.sceneHasMe && !currState.isSMSMode;
  close(npcBefore, npcNow, npc.object, npc.group);
  close(meBefore, meNow, me.object, me.group);
  if (meBefore && (!meNow || backgroundChanges)) AvatarFade(false, 0.3f);
  const bool thoughtCloses = prevState.sceneHasMeThoughts && (!currState.sceneHasMeThoughts || backgroundChanges);
  close(prevState.sceneHasMeThoughts, currState.sceneHasMeThoughts, meThoughts.object, meThoughts.group);
  if (thoughtCloses) AvatarFade(false, 0.3f);
  close(prevState.sceneHasAnswers, currState.sceneHasAnswers, answersPanel, answersGroup);
  close(prevState.sceneHasInputPanel, currState.sceneHasInputPanel, inputBox, inputGroup);
  if (stage) {
    const float characters =
        backgroundChanges ? stage->Anim_ClosePrevCharactersOnBackgroundChange() : stage->Anim_ClosePrevCharacters();
    t = std::max(t, characters);
  }
  return t;
}

void GamePlayScreen::ShowElements() {
  clicksAnywhereEnabled = true;
  AbsGameSceneView* stage = gameSceneView.Get();
  AbsGameSceneWeather* weather = stage ? stage->gameSceneWeather.Get() : nullptr;
  if (weather) weather->SetWeather(currState);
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
  if (currState.sceneHasAnswers || currState.sceneHasInputPanel || currState.sceneHasRushModeChoice)
    clicksAnywhereEnabled = false;
  ApplyNewView();
  if (!stage) return;
  if (currState.sceneHasNPC) {
    if (currState.npcZoom) stage->SetZoomInCharacter(currState.npcName);
    if (!currState.npcName.empty() && !currState.isCallMode && !currState.isSMSMode && !isRoomGamePlay)
      Invoke("CameraZoomIn", 1.0, [this] {
        if (AbsGameSceneView* s = gameSceneView.Get()) s->CameraZoomIn();
      });
    const bool voice = !currState.npcName.empty() && (currState.npcFace == "hide" || currState.npcFace == "voice");
    SetActive(npcVoiceMarker, voice);
    SetActive(npcSpeechPointer, !voice);
    stage->SetFace(currState.npcFace);
  } else {
    stage->CameraZoomOut();
  }
}

void GamePlayScreen::ApplyNewView() {
  if (!wasOnReadyCalled) {
    wasOnReadyCalled = true;
    if (onReadyFunc) onReadyFunc();
  }
  AbsGameSceneView* stage = gameSceneView.Get();
  AbsGameSceneWeather* weather = stage ? stage->gameSceneWeather.Get() : nullptr;
  const float stageTime = stage ? stage->Anim_ApplyNewSceneView() : 0.0f;
  const float weatherTime = weather ? weather->Anim_ApplyNewSceneView() : 0.0f;
  const float t = std::max(stageTime, weatherTime);
  if (phoneSMS) {
    if (!prevState.isSMSMode && currState.isSMSMode) {
      phoneSMS->ClearMessagesContainer();
      phoneSMS->ShowPhoneInAnim(currState.npc_id, isRoomGamePlay);
      phoneSMS->SetCallerFace(currState.npcSmsFace);
    } else if (prevState.isSMSMode && !currState.isSMSMode) {
      phoneSMS->HidePhoneOutAnim();
    }
  }
  if (phoneCall) {
    if (!prevState.isCallMode && currState.isCallMode) {
      phoneCall->ShowPhoneInAnim(isRoomGamePlay);
      phoneCall->SetCallerFace(currState.npcCallerFace.value_or(""));
      phoneCall->SetCallerName(currState.npcCallerName.value_or(""));
    } else if (prevState.isCallMode && !currState.isCallMode) {
      phoneCall->HidePhoneOutAnim();
    }
  }
  Invoke("ShowBubbles", (t > 0 ? t : 0.0f) + 0.5, [this] { ShowBubbles(); });
}

void GamePlayScreen::FadeIn(const Ref<CanvasGroup>& group) {
  if (!group) return;
  group->alpha = 0;
  engine::Tween::To(
      group->GetObject(), [group] { return group ? group->alpha : 0.0f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      1.0f, FadeTime("gamePlay-textBubbleFadeIn"));
}

void GamePlayScreen::PrintInto(Bubble& bubble, const std::string& text, int extraHeight, bool fadeIn) {
  if (!bubble.object) return;
  bubble.object->SetActive(true);
  engine::Tween::Kill(*bubble.object.Get());
  if (bubble.group) bubble.group->alpha = 1;
  if (bubble.rect && measureText) {
    // The text block is the panel less its margins.
    const float height = engine::render::TextMeasure::HeightAt(*measureText.Get(), bubble.rect->sizeDelta.x - 60);
    bubble.rect->sizeDelta.y = height + static_cast<float>(extraHeight);
  }
  TypeWriter::TextTypewriterEffect* typewriter = bubble.typewriter.Get();
  if (typewriter && typewriter->IsActiveAndEnabled() && !text.empty() && isConfigTextTyperEnabled) {
    isTextTyping = true;
    currentTextTyping = bubble.typewriter;
    typewriter->TypeText(text);
  } else {
    if (bubble.text) bubble.text->text = text;
    OnTypeTextCompleted();
  }
  if (fadeIn) FadeIn(bubble.group);
}

void GamePlayScreen::ShowBubbles() {
  if (currState.sceneHasRushModeChoice && !currState.fastPlayBackMode) {
    if (rushPanel) rushPanel->Show(currState, currentGameId);
  } else {
    engine::Guarded("GamePlay bubble", [this] { ShowBubble(); });
    if (currState.sceneHasMe || currState.sceneHasMeThoughts) {
      // The player's two panels keep their text clear of the avatar's edge.
      for (Bubble* bubble : {&me, &meThoughts})
        if (bubble->text) bubble->text->GetRectTransform()->anchoredPosition.x = 20;
    }
  }
  if (currState.sceneHasAnswers) ShowAnswers();
  if (currState.sceneHasInputPanel) ShowInput();
  SetAllowClicksTrue();
  ++stepsShown;
}

void GamePlayScreen::ShowBubble() {
  AbsGameSceneView* stage = gameSceneView.Get();
  const bool backgroundChanges = stage && stage->HasBackgroundTransition();
  const std::string& text = currState.text;
  if (currState.sceneHasNarrative) {
    PrintInto(narrative, text, 40, !prevState.sceneHasNarrative || backgroundChanges);
    engine::Log::Info("Narrative.text=" + text);
  } else if (currState.sceneHasNPC) {
    if (currState.isSMSMode && phoneSMS) {
      phoneSMS->SetupNPC(currState.npcHeaderText, text);
      OnTypeTextCompleted();
    } else {
      if (npc.header) npc.header->text = currState.npcHeaderText;
      PrintInto(npc, text, 100, !prevState.sceneHasNPC || backgroundChanges || prevState.isSMSMode);
    }
    engine::Log::Info("NPC[" + currState.npcHeaderText + "].text=" + text);
  } else if (currState.sceneHasMe) {
    if (currState.isSMSMode && phoneSMS) {
      phoneSMS->SetupMe(currState.npcHeaderText, text);
      OnTypeTextCompleted();
    } else {
      if (me.header) me.header->text = currState.meHeaderText;
      const bool fade = !prevState.sceneHasMe || backgroundChanges || prevState.isSMSMode;
      PrintInto(me, text, 100, fade);
      if (fade && !currState.isCallMode) AvatarFade(true, 1.0f);
    }
    engine::Log::Info("Me[" + currState.meHeaderText + "].text=" + text);
  } else if (currState.sceneHasMeThoughts) {
    if (meThoughts.header) meThoughts.header->text = currState.meHeaderText;
    const bool fade = !prevState.sceneHasMeThoughts || backgroundChanges;
    PrintInto(meThoughts, text, 100, fade);
    if (fade) AvatarFade(true, 1.0f);
    engine::Log::Info("MeTh[" + currState.meHeaderText + "].text=" + text);
  } else {
    OnTypeTextCompleted();
  }
}

void GamePlayScreen::ShowAnswers() {
  if (!answersPanel) return;
  answersPanel->SetActive(true);
  const std::size_t count = Size(currState.answerTexts);
  if (count > kAnswerSlots)
    SoftError("GamePlayScreen.ShowAnswers", "The step offers " + std::to_string(count) + " answers; the first " +
                                                std::to_string(kAnswerSlots) + " are shown.");
  SetActive(thoughtCircles, currState.answersOptionThoughts);
  bool anyPrice = false;
  std::string line = "Answers.text=";
  for (std::size_t i = 0; i < kAnswerSlots; ++i) {
    AnswerSlot& slot = answerSlots[i];
    if (i >= count) {
      SetActive(slot.object, false);
      continue;
    }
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
      if (price >= 1)
        slot.pulse->StartAnimation();
      else
        slot.pulse->StopAnimation();
    }
    slot.bottomSpacing = price >= 1 ? 60.0f : 15.0f;
    if (slot.object)
      if (engine::ui::Image* image = slot.object->GetComponent<engine::ui::Image>())
        image->color = Config::GetColor(price >= 1 ? "gamePlay-paidAnswer-background" : "gamePlay-answer-background");
    anyPrice = anyPrice || price > 0;
    line += (*currState.answerTexts)[i] + " | ";
  }
  if (anyPrice && currencyView) currencyView->GetObject().SetActive(true);
  AbsGameSceneView* stage = gameSceneView.Get();
  if (!prevState.sceneHasAnswers || (stage && stage->HasBackgroundTransition())) FadeIn(answersGroup);
  engine::Log::Info(line);
}

void GamePlayScreen::ShowInput() {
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
  AbsGameSceneView* stage = gameSceneView.Get();
  if (!prevState.sceneHasInputPanel || (stage && stage->HasBackgroundTransition())) FadeIn(inputGroup);
}

void GamePlayScreen::CheckExtraEvents() {
  AudioManager& audio = AudioManager::Instance();
  if (prevState.events_hasSound && !currState.events_hasSound) audio.StopAssetCacheSound();
  if (currState.events_hasVibrate) {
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
        plan = comma == std::string_view::npos ? std::string_view() : plan.substr(comma + 1);
      }
      if (ok && !pattern.empty())
        engine::Haptics::Get().Vibrate(pattern, -1);
      else
        SoftError("GamePlayScreen.Vibrate", "The vibration plan \"" + currState.events_vibrationPlan +
                                                "\" is not a list of whole numbers: no vibration.");
    }
    OnTypeTextCompleted();
  }
  if (currState.events_hasSound) {
    const std::string url = currState.events_collectionUrl;
    AssetCache::Instance().EnqueueOneResAndWait(url, url, ForThisOpening([url](bool ok) {
                                                  if (ok) AudioManager::Instance().PlayAssetCacheSound(url, false);
                                                }));
    OnTypeTextCompleted();
  }
}

void GamePlayScreen::UpdateChapterProgress() {
  int level = 1, current = 0, need = 1;
  if (wrapper)
    if (const GameContent::ChapterProgress* meter = wrapper->GetChapterProgress()) {
      level = meter->level;
      current = meter->experience_current;
      need = meter->experience_need;
    }
  if (levelText) levelText->text = std::to_string(level);
  if (progressSlider) progressSlider->SetValue(need != 0 ? static_cast<float>(current) / static_cast<float>(need) : 0);
}

void GamePlayScreen::ToggleTopPanel() {
  if (!topPanel || !dressUpButton) return;
  engine::Tween::Kill(topPanel->GetObject());
  engine::Tween::Kill(dressUpButton->GetObject());
  const auto slideY = [](RectTransform& rect, float y, float seconds) {
    Ref<RectTransform> ref(&rect);
    return engine::Tween::To(
               rect.GetObject(), [ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
               [ref](float v) {
                 if (ref) ref->anchoredPosition.y = v;
               },
               y, seconds)
        .SetEase(engine::Ease::OutCubic);
  };
  if (topPanel->anchoredPosition.y > -100) {
    slideY(*topPanel.Get(), -120, 0.5f);
    slideY(*dressUpButton.Get(), 0, 0.5f);
    Invoke("ToggleTopPanel", 5.0, [this] { ToggleTopPanel(); });
  } else {
    slideY(*topPanel.Get(), 100, 0.6f);
    slideY(*dressUpButton.Get(), -140, 0.5f);
    CancelInvoke("ToggleTopPanel");
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Input

void GamePlayScreen::OnTapAnywhere() {
  if (isUsernameUpdating) return;
  if (isTextTyping) {
    if (TypeWriter::TextTypewriterEffect* typewriter = currentTextTyping.Get()) typewriter->Skip();
    return;
  }
  const bool waitingForAvatar = false; // no flow opens the avatar picker
  if (!clicksAnywhereEnabled || (wrapper && wrapper->IsLoadingPanelEnabled()) || waitingForAvatar) return;
  ProcessClick();
  ++numberOfTaps;
  if (wrapper) wrapper->SetNumberOfTaps(numberOfTaps);
}

void GamePlayScreen::ProcessClick() {
  if (!nextEnabled) return;
  CancelInvoke("GoWithAutoPlay");
  if (isOpenChildObject || !wrapper) return;
  const AppData::Product* product = nullptr;
  switch (wrapper->CanSendSingleAnswer(product)) {
  case 0:
    return;
  case 2:
    return OfferProductOrStore(product, [this] { SendDelayed(0); });
  default:
    HideTapHint();
    nextEnabled = false;
    SendDelayed(0);
  }
}

BaseGameWrapper* GamePlayScreen::AnswerEngine() { return wrapper; }

void GamePlayScreen::OfferCurrency(const AppData::Product* product, int n) {
  OfferProductOrStore(product, [this, n] { OnAnswerButton(n); });
}

void GamePlayScreen::OfferProductOrStore(const AppData::Product* product, std::function<void()> afterPurchase) {
  if (product) {
    if (StoreModalCanvas* modal = StoreModalCanvas::Instance())
      modal->ShowProduct(product, engine::BindToOwner(*this, std::move(afterPurchase)), nullptr);
  } else if (StoreScreen::Instance()) {
    BackStackManager::Instance().PushScene(StoreScreen::Instance(), true, {});
  }
}

void GamePlayScreen::EchoAnswer(int n) {
  if (currState.isSMSMode && currState.sceneHasAnswers && phoneSMS && currState.answerTexts &&
      static_cast<std::size_t>(n) < currState.answerTexts->size())
    phoneSMS->OnPostAnswerButton(currState.npcHeaderText, (*currState.answerTexts)[static_cast<std::size_t>(n)]);
}

void GamePlayScreen::SendChosenAnswer(int value) {
  if (currencyView) currencyView->GetObject().SetActive(false);
  SendDelayed(value);
}

void GamePlayScreen::SendDelayed(int value) {
  nextEnabled = false;
  if (wrapper) wrapper->EnableLoadingPanel(true);
  _send2Param = value;
  if (tapDelayOnUser > 0)
    Invoke("_Send2", tapDelayOnUser, [this] { Send2(); });
  else
    Send2();
}

void GamePlayScreen::Send2() {
  if (!wrapper) return;
  auto onParsed = ForThisOpening([this](const GamePlayScreenState& next) { OnDataParsed(next); });
  if (currState.sceneHasInputPanel) {
    MoveCurrentToPrevious();
    const std::string raw = inputField ? inputField->text() : std::string();
    const std::string text = engine::TrimWhiteSpace(raw);
    if (prevState.inputPanelVarName == "username")
      if (GameManager* root = GameManager::Instance(); root && root->gameData)
        root->gameData->DataPersistent.DefaultUserFirstname(raw);
    engine::Log::Info("Entered InputPanelText: " + text);
    wrapper->SendInputString(text, onParsed);
    return;
  }
  int value = 1;
  if (currState.sceneHasAnswers)
    value = _send2Param;
  else if (Size(currState.answerTextsValue) == 1)
    value = currState.answerTextsValue->front();
  MoveCurrentToPrevious();
  wrapper->SendAnswer(value, onParsed);
}

void GamePlayScreen::OnInputDataOK() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (wrapper && wrapper->IsLoadingPanelEnabled()) return;
  if (isUsernameUpdating) return SaveUsername();
  if (!nextEnabled || !inputField) return;
  if (engine::TrimWhiteSpace(inputField->text()).empty()) return;
  nextEnabled = false;
  SendDelayed(0);
}

std::string GamePlayScreen::WithoutEmoji(const std::string& text) {
  std::string result = engine::RemoveCodePoints(text, engine::IsOutsideBmp);
  result = engine::RemoveCodePoints(result, engine::IsPrivateUse);
  result = engine::RemoveCodePoints(result, engine::IsUnassigned);
  return engine::RemoveCodePoints(result, [](char32_t c) { return c >= 0x2702 && c <= 0x27B0; });
}

void GamePlayScreen::FilterEmoji(const std::string& text) {
  std::string filtered = WithoutEmoji(text);
  if (filtered != text && inputField) inputField->SetText(std::move(filtered));
}

void GamePlayScreen::OnTypeTextCompleted() {
  currentTextTyping.Reset();
  isTextTyping = false;
  // On the stage, which cancels it when the next step closes its characters.
  if (AbsGameSceneView* stage = gameSceneView.Get())
    stage->Invoke("StopSpeakAnimation", 3.0, [ref = gameSceneView] {
      if (ref) ref->StopSpeakAnimation();
    });
  if (!(SettingScreen::IsAutoPlayEnabled() && clicksAnywhereEnabled)) ScheduleTapHint();
}

void GamePlayScreen::ScheduleTapHint() {
  CancelInvoke("EnableTapHelper");
  Invoke("EnableTapHelper", Config::GetInt("gamePlay-handTapDelay"), [this] { ShowTapHintNow(); });
}

void GamePlayScreen::ShowTapHintNow() {
  engine::Guarded("GamePlay tap hint", [this] {
    if (SettingScreen::IsTapToContinueEnabled() && !currState.sceneHasAnswers)
      if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(true);
  });
}

void GamePlayScreen::HideTapHint() {
  CancelInvoke("EnableTapHelper");
  if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(false);
}

void GamePlayScreen::AvatarFade(bool in, float seconds) {
  if (!dressUp || !dressUp->HasDressUpAvatarEnabled()) return;
  if (in)
    dressUp->FadeInAvatar(seconds);
  else
    dressUp->FadeOutAvatar(seconds);
}

// ---------------------------------------------------------------------------------------------------------------
// Menus and buttons

void GamePlayScreen::OnThreeDotsClickedEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, true);
}

void GamePlayScreen::OnTopRightMenu_CloseEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
}

void GamePlayScreen::OnTopRightMenu_ResumeClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
}

void GamePlayScreen::OnTopRightMenu_SettingClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (SettingScreen::Instance()) BackStackManager::Instance().PushScene(SettingScreen::Instance(), true, {});
  SetActive(topRightMenu, false);
}

void GamePlayScreen::OnTopRightMenu_HomeClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopScene();
  SetActive(topRightMenu, false);
}

void GamePlayScreen::OnTopRightMenu_UpdateAvatarClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
}

void GamePlayScreen::OnTopRightMenu_UpdateUsernameClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  engine::Log::Info("OnTopRightMenu_UpdateUsernameClicked");
  SetActive(topRightMenu, false);
  OpenNamePanel();
}

void GamePlayScreen::OpenNamePanel() {
  if (!inputBox) return;
  if (inputLabel) inputLabel->text = LocalizationManager::Instance().GetValueForKey("GAME_INPUT_TITLE");
  if (GameManager* root = GameManager::Instance(); root && root->gameData && inputField) {
    const std::string& remembered = root->gameData->DataPersistent.DefaultUserFirstname();
    if (!remembered.empty()) inputField->SetText(remembered);
  }
  inputBox->SetActive(true);
  FadeIn(inputGroup);
  isUsernameUpdating = true;
}

void GamePlayScreen::SaveUsername() {
  const std::string name = inputField ? inputField->text() : std::string();
  if (GameManager* root = GameManager::Instance(); root && root->gameData)
    root->gameData->DataPersistent.DefaultUserFirstname(name);
  if (wrapper) wrapper->UpdateUsername(name);
  SetActive(inputBox, false);
  isUsernameUpdating = false;
}

void GamePlayScreen::OnShareButtonClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  SetActive(topRightMenu, false);
  ShareElement* share = ShareElement::Instance();
  if (!share) return;
  const int gameId = currentGameId;
  share->OnShare("game_id", screenshotArea.Get(), [gameId] {
    CSRequestHelper request;
    request.Uri = RestApi::PostAPI_Share();
    request.Method = "POST";
    if (GameManager* root = GameManager::Instance(); root && root->gameData)
      request.Headers = root->gameData->BuildAuthDict(false);
    AppData::ShareInputParams body;
    body.game_id = std::to_string(gameId);
    request.BodyString = engine::json::Write(body);
    ClientServerManager::SendServerCall<std::string>(
        std::move(request), [](const std::string& reply, int) { engine::Log::Info("Response  " + reply); });
  });
}

void GamePlayScreen::ScreenshotClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (topPanel && topPanel->anchoredPosition.y > -100) {
    CancelInvoke("ToggleTopPanel");
    engine::Tween::Kill(topPanel->GetObject());
    topPanel->anchoredPosition.y = 100;
    if (dressUpButton) {
      engine::Tween::Kill(dressUpButton->GetObject());
      dressUpButton->anchoredPosition.y = -140;
    }
  }
  if (screenshot) screenshot->Capture();
}

void GamePlayScreen::GamesOptionsClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  isOpenChildObject = true;
}

void GamePlayScreen::DressUpClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  isOpenChildObject = true;
}

void GamePlayScreen::InAppClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  isOpenChildObject = true;
}

void GamePlayScreen::UpdateOpenChildObject() { isOpenChildObject = false; }

void GamePlayScreen::OnSoftCurrencyClicked() {
  if (StoreScreen::Instance()) BackStackManager::Instance().PushScene(StoreScreen::Instance(), true, {});
}

void GamePlayScreen::BackEvent() { BackStackManager::Instance().PopScene(); }

bool GamePlayScreen::IsTopRightMenuShown() const { return IsActive(topRightMenu); }

bool GamePlayScreen::IsInputShown() const { return IsActive(inputBox); }

int GamePlayScreen::ShownAnswerCount() const {
  if (!IsActive(answersPanel)) return 0;
  int n = 0;
  for (const AnswerSlot& slot : answerSlots) n += IsActive(slot.object) ? 1 : 0;
  return n;
}

} // namespace fk
