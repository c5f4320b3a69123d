/*
 * Builds the phone-chat play screen and drives a chapter through it one step at a time. A new step
 * passes from SetupChapterData through asset loading to OnLoaded, which clears away what the last
 * step left, then adds the new text, answers or input and any media bubbles. A live step goes on
 * when a tap or the reading timer reaches ProcessClick, while a replayed step sends its recorded
 * choice straight from OnLoaded. The methods share currState and prevState, whose differences
 * decide what fades, slides or is cleared, and two switches, nextEnabled and
 * clicksAnywhereEnabled, that gate input. Delays run as named Invoke calls, so a step's later
 * stages happen after the method that started them has returned.
 */
#include "player/ChatPlayScreen.h"

#include <algorithm>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/CurrencyView.h"
#include "economy/StoreModalCanvas.h"
#include "engine/BindToOwner.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/json/Json.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/ParticleSystem.h"
#include "onboarding/SettingScreen.h"
#include "player/ChatPlayPhoneSMS.h"
#include "player/EndOfChapter.h"
#include "player/GamePlayCanvas.h"
#include "player/PlayScreenParts.h"
#include "player/RushModePanel.h"
#include "player/TapAnimation.h"
#include "services/ShareElement.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileVisitCanvas.h"
#include "story/AbsGameSceneView.h"
#include "story/AbsGameSceneWeather.h"
#include "story/GameDataWrapper.h"
#include "story/records/ProgressReplies.h"
#include "ui/BackStackManager.h"
#include "ui/GfxHelper.h"
#include "ui/PopupLayout.h"
#include "ui/ScaleAnimation.h"

namespace fk {

namespace {

using engine::Object;
using engine::Ref;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;
using namespace playscreen;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layout

ChatPlayScreen& ChatPlayScreen::Create(engine::Scene& scene, Object& parent) {
  Object& root = popup::Fill(scene, parent, "ChatPlayScreen");
  return root.AddComponent<ChatPlayScreen>();
}

// Builds the whole layout once and leaves the root inactive. The fake input, the answers panel and
// the pop-up menu also start inactive, and later steps or buttons switch them on.
void ChatPlayScreen::OnCreated() {
  PlayScreenBase::OnCreated();
  engine::Scene& scene = GetScene();
  Object& root = GetObject();
  screenshotArea = &RectTransform::Of(root);

  BuildTapArea(scene, root);

  chatPlayPhoneSMS = &ChatPlayPhoneSMS::Create(scene, root);

  // The player's line, as if typed, until a tap sends it.
  Object& fake = AddPanel(scene, root, "FakeInputPanel", {0, 0}, {1, 0}, {-40, 140}, {0, 90}, {1, 1, 1, 0.95f});
  // The panel takes taps itself and hands them to onMeBubbleClicked, which forwards to
  // OnTapAnywhere, so a tap on the typed line obeys the same gates as a tap elsewhere.
  fake.GetComponent<engine::ui::Image>()->raycastTarget = true;
  fake.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { onMeBubbleClicked(); });
  fakeInputText =
      &AddText(scene, fake, "Text", 42, {0, 0}, {1, 1}, {-60, 0}, {0, 0}, engine::ui::TextAnchor::MiddleLeft);
  fakeInputText->color = {0.1f, 0.1f, 0.15f, 1};
  fakeInputPanel = &fake;
  fake.SetActive(false);

  // Answers: a panel at the bottom edge whose content holds the eight slots; it slides up from below.
  Object& answers = popup::Place(scene, root, "AnswersPanel", {0.5f, 0}, {0.5f, 0}, {1040, 0}, {0, 0});
  // With the pivot on the bottom edge, the height that ShowAnswers sets later grows the panel
  // upwards, and a y of minus that height puts it just under the screen edge.
  RectTransform::Of(answers).pivot = {0.5f, 0};
  answersPanel = &answers;
  answersPanelRect = &RectTransform::Of(answers);
  answers.AddComponent<CanvasGroup>();
  Object& content = popup::Place(scene, answers, "AnswersContainer", {0, 0}, {1, 0}, {0, 0}, {0, 0});
  RectTransform& contentRect = RectTransform::Of(content);
  contentRect.pivot = {0.5f, 0};
  answersContainer = &contentRect;
  for (int i = 0; i < kAnswerSlots; ++i) {
    BuildAnswerSlot(scene, content, i, {0.5f, 0}, {980, 130}, {0, 0});
    // A bottom pivot makes a slot's y the position of its lower edge, which the stacking in
    // ShowAnswers counts on.
    RectTransform::Of(*answerSlots[static_cast<std::size_t>(i)].object).pivot = {0.5f, 0};
  }
  answers.SetActive(false);

  BuildInputBox(scene, root);
  BuildTopBar(
      scene, root, [this] { BackEvent(); }, [] { AudioManager::Instance().PlayButtonClickedSound(); });

  // The partner on the top bar, and the profile and pop-up menu buttons.
  Object& face =
      AddPanel(scene, root, "TopBarNpcFacePanel", {0.5f, 1}, {0.5f, 1}, {100, 100}, {-120, -220}, {1, 1, 1, 1});
  topBarNpcFacePanel = &face;
  topBarNpcFace = face.GetComponent<engine::ui::Image>();
  topBarNpcName = &AddText(scene, root, "TopBarNpcName", 40, {0.5f, 1}, {0.5f, 1}, {300, 80}, {60, -220},
                           engine::ui::TextAnchor::MiddleLeft);
  AddButton(scene, root, "ProfileButton", {1, 1}, {120, 90}, {-220, -220}, "(i)",
            [this] { OnViewProfileButtonClickEvent(); });
  AddButton(scene, root, "PopupMenuButton", {1, 1}, {120, 90}, {-360, -220}, "+", [this] { ShowPopupMenu(); });
  Object& popupMenu = popup::AddPanel(scene, root, {700, 420});
  popupMenu.SetName("PopupMenu");
  AddButton(scene, popupMenu, "ShareButton", {0.5f, 1}, {560, 120}, {0, -110}, "Share", [this] { OnShareClick(); });
  AddButton(scene, popupMenu, "CloseButton", {0.5f, 1}, {560, 120}, {0, -255}, "Close", [this] { HidePopupMenu(); });
  popupMenuRect = &RectTransform::Of(popupMenu);
  popupMenu.SetActive(false);

  BuildTopRightMenu(scene, root,
                    {{"ResumeButton", "Resume", [this] { OnTopRightMenu_ResumeClicked(); }},
                     {"SettingsButton", "Settings", [this] { OnTopRightMenu_SettingClicked(); }},
                     {"HomeButton", "Home", [this] { OnTopRightMenu_HomeClicked(); }},
                     {"UpdateAvatarButton", "Avatar", [this] { OnTopRightMenu_UpdateAvatarClicked(); }},
                     {"UpdateUsernameButton", "Your name", [this] { OnTopRightMenu_UpdateUsernameClicked(); }},
                     {"CloseButton", "Close", [this] { OnTopRightMenu_CloseEvent(); }}});
  BuildStepHelpers(scene, root);

  Object& heart = scene.CreateObject("HeartAnimation", &root);
  heartAnimation = &heart.AddComponent<engine::world::ParticleSystem>();
  // Kept still until EchoAnswer plays it for an answer that has a price.
  heartAnimation->Stop();
  TapAnimation::Create(scene, root);

  root.SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

void ChatPlayScreen::OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage) {
  // A purchase left waiting from an earlier opening must not press an answer in this one.
  wasWaitingForThePurchase = false;
  // The resting height is recorded on the first opening only, before any slide has moved the
  // panel. Reading it again later could catch the panel below the edge, and the answers would then
  // come to rest there.
  if (!answersPanelStartRecorded && answersPanelRect) {
    answersPanelStartRecorded = true;
    answersPanelRectStartY = answersPanelRect->anchoredPosition.y;
  }
  SetActive(topBarNpcFacePanel, true);
  if (topBarNpcName) topBarNpcName->GetObject().SetActive(true);
  OpenChapter(parameters, stage, {1, 1, 1, 1});
  if (chatPlayPhoneSMS) chatPlayPhoneSMS->CustomInit(wrapper, this);
  if (fakeInputText)
    fakeInputText->fontSize =
        Config::GetInt(isRoomGamePlay ? "gamePlayRoom-bubbleFontSize" : "gamePlay-bubbleFontSize");
  SetupChapterData();
  // Read after SetupChapterData, which may have replaced currState with the live chapter's first
  // state when a replayed chapter had already ended.
  if (!currState.musicUrl.empty()) AssetCache::Instance().PlayAudio(currState.musicUrl, true, false);
}

void ChatPlayScreen::HideAllPanels() {
  PlayScreenBase::HideAllPanels();
  SetActive(fakeInputPanel, false);
}

void ChatPlayScreen::OnScreenResume() {
  if (wasWaitingForThePurchase) {
    // Cleared before the answer is pressed, because the press can lead back to OfferCurrency,
    // which sets the flag again for another wait.
    wasWaitingForThePurchase = false;
    OnAnswerButton(wasWaitingChoice);
  }
  HidePopupMenu();
}

void ChatPlayScreen::OnScreenClose() {
  HidePopupMenu();
  CloseChapter();
  if (ChatPlayPhoneSMS* list = chatPlayPhoneSMS.Get()) {
    list->ClearMessagesContainer();
    if (list->imgPhoneBack) GfxHelper::DestroyResImageSprite(*list->imgPhoneBack.Get());
  }
  // Told last, after the chapter is closed and the bubbles are destroyed.
  if (endFunc) endFunc(false);
}

void ChatPlayScreen::SetTopBarNpcNameAndThumb(const std::string& name, const std::string& faceUrl) {
  if (topBarNpcName) topBarNpcName->text = name;
  // With no address the name still changes, but the face already held stays on the bar.
  if (faceUrl.empty()) return;
  AssetCache::Instance().EnqueueOneResAndWait(faceUrl, faceUrl, engine::BindToOwner(*this, [this, faceUrl](bool) {
                                                // The face held so far is given back before its
                                                // replacement is loaded. Incoming bubbles are handed
                                                // whichever face is held when they are made, so
                                                // lines shown before the download ended were made
                                                // without this one.
                                                AssetCache::GiveBack(npcSmsFaceImage);
                                                npcSmsFaceImage = AssetCache::Instance().LoadSprite(faceUrl);
                                                if (topBarNpcFace) topBarNpcFace->loadedSprite = npcSmsFaceImage;
                                              }));
}

// ---------------------------------------------------------------------------------------------------------------
// The step loop

void ChatPlayScreen::SetupChapterData() {
  if (!wrapper) return;
  StepTaken.Raise(currState);
  // A loop rather than a single test, because the state taken over from the live chapter may
  // itself be at its end. In that case the second pass goes on to the save below.
  while (currState.endOfChapter_Completed) {
    if (currState.fastPlayBackMode && wrapper->fastPlayBackNextChapter) {
      // A replayed previous chapter has ended: the live one takes over.
      wrapper->SwitchToNormalChapter();
      // The finished replay state becomes the previous one before currState is overwritten, so the
      // comparisons between the two states still see where the conversation came from.
      MoveCurrentToPrevious();
      wrapper->GetInitialGamePlayScreenState().CopyTo(currState);
      StepTaken.Raise(currState);
      continue;
    }
    if (!endOfChapter) return;
    // The end counts as a step here, since this path returns without reaching
    // Anim_ApplyBubblesShow, where the other steps are counted.
    ++stepsShown;
    endOfChapter->SaveGame(
        ForThisOpening([this](const SaveGameStateResponse::Payload& payload) { OnEndSaved(payload); }), false);
    return;
  }
  // The stage gets its effects before loading starts, so they are already set when OnLoaded asks
  // it for its closing animations.
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->SetCameraAnimEffects(currState.cameraEffects);
    stage->SetActorAnimEffects(currState.npcAnimEffects);
    stage->SetBackgroundParallaxType(currState.backgroundParallaxType);
  }
  wrapper->LoadAssetsForSequence(ForThisOpening([this] { OnLoaded(); }));
}

void ChatPlayScreen::OnDataParsed(const GamePlayScreenState& state) {
  // A replayed step can send its choice and receive the next state while it is still on the call
  // stack. Queuing that state keeps a long history from nesting one call deeper per step: if step
  // 1 hands back step 2, step 2 waits here until step 1 has returned, and the loop below then
  // shows it.
  if (inStepLoop_) {
    state.CopyTo(queuedSteps_.emplace_back());
    return;
  }
  inStepLoop_ = true;
  PlayScreenBase::OnDataParsed(state);
  while (!queuedSteps_.empty()) {
    // The step is copied out and removed before it runs, so anything it hands back joins the queue
    // behind the steps already waiting.
    GamePlayScreenState next;
    queuedSteps_.front().CopyTo(next);
    queuedSteps_.pop_front();
    PlayScreenBase::OnDataParsed(next);
  }
  inStepLoop_ = false;
}

void ChatPlayScreen::OnLoaded() {
  if (!PlaceStageCharacters()) return;
  AbsGameSceneView* stage = gameSceneView.Get();
  // Gives the seconds the old items need to leave. A live step waits that long before
  // ShowElements, while a replay or a zero goes on at once.
  const float t = Anim_ClosePrevItems();
  if (stage) stage->FinishedAddingCharacters();
  HideTapHint();
  if (t > 0 && !currState.fastPlayBackMode)
    Invoke("ShowElements", t, [this] { ShowElements(); });
  else
    ShowElements();
  ShowExtraEvents();
  // In a replay ShowElements has already run within this call, so this step's bubble is in the
  // list before the recorded choice is sent.
  if (currState.fastPlayBackMode) SendDelayed(currState.fastPlayBackChoice);
  UpdateChapterProgress();
}

float ChatPlayScreen::Anim_ClosePrevItems() {
  SetActive(eventPicture, false);
  float t = 0;
  // A replayed step never slid its answers in, so there is nothing to slide out after one.
  if (prevState.sceneHasAnswers && !prevState.fastPlayBackMode && answersPanelRect && answersContainer) {
    const float seconds = FadeTime("chatPlay-answersFadeOut");
    Ref<Object> panel = answersPanel;
    // Stops a slide-in that may still be running, which would otherwise pull the panel against
    // this slide-out.
    engine::Tween::Kill(answersPanelRect->GetObject());
    SlideY(*answersPanelRect.Get(), -answersContainer->sizeDelta.y, seconds).OnComplete([panel] {
      if (panel) panel->SetActive(false);
    });
    t = seconds;
  }
  AbsGameSceneView* stage = gameSceneView.Get();
  const bool backgroundChanges = stage && stage->HasBackgroundTransition();
  // The input box fades when the new step has no input, and also when the background changes under
  // two input steps in a row. In the second case keep is true: the box ends transparent but
  // active, and Anim_ApplyBubblesShow fades it back in on the same background test.
  if ((prevState.sceneHasInputPanel && !currState.sceneHasInputPanel) || backgroundChanges) {
    if (inputGroup && IsActive(inputBox)) {
      const float seconds = FadeTime("gamePlay-textBubbleFadeOut");
      Ref<CanvasGroup> group = inputGroup;
      Ref<Object> box = inputBox;
      const bool keep = currState.sceneHasInputPanel;
      engine::Tween::To(
          inputGroup->GetObject(), [group] { return group ? group->alpha : 0.0f; },
          [group](float a) {
            if (group) group->alpha = a;
          },
          0.0f, seconds)
          .OnComplete([box, keep] {
            if (!keep) SetActive(box, false);
          });
      t = seconds;
    }
  }
  if (stage) {
    const float characters =
        backgroundChanges ? stage->Anim_ClosePrevCharactersOnBackgroundChange() : stage->Anim_ClosePrevCharacters();
    // The animations run side by side, so the longer one counts: 0.3 seconds for the panels and
    // 0.5 for the characters gives 0.5.
    t = std::max(t, characters);
  }
  return t;
}

void ChatPlayScreen::ShowElements() {
  clicksAnywhereEnabled = true;
  AbsGameSceneView* stage = gameSceneView.Get();
  if (AbsGameSceneWeather* weather = stage ? stage->gameSceneWeather.Get() : nullptr) weather->SetWeather(currState);
  SwitchStageFilters();
  // These steps need a choice or typed text, so a tap elsewhere must not carry the story past
  // them. The player's own line is left out because a tap is what sends it.
  if (currState.sceneHasInputPanel || currState.sceneHasAnswers || currState.sceneHasRushModeChoice)
    clicksAnywhereEnabled = false;
  Anim_ApplyNewView();
  ZoomOnSpeaker();
}

void ChatPlayScreen::Anim_ApplyNewView() {
  // The flag is set before the callback, so a call that leads back here does not report ready
  // twice.
  if (!wasOnReadyCalled) {
    wasOnReadyCalled = true;
    if (onReadyFunc) onReadyFunc();
  }
  AbsGameSceneView* stage = gameSceneView.Get();
  AbsGameSceneWeather* weather = stage ? stage->gameSceneWeather.Get() : nullptr;
  const float stageTime = stage ? stage->Anim_ApplyNewSceneView() : 0.0f;
  const float weatherTime = weather ? weather->Anim_ApplyNewSceneView() : 0.0f;
  const float t = std::max(stageTime, weatherTime);
  // Only the change into SMS mode empties the list; further steps within that mode keep adding to
  // it.
  if (currState.isSMSMode && !prevState.isSMSMode && chatPlayPhoneSMS) chatPlayPhoneSMS->ClearMessagesContainer();
  // A live step leaves half a second after the longer of the two animations: 0.3 seconds gives
  // 0.8, and none gives 0.5. A replay adds its bubble within this call, as OnLoaded sends the next
  // choice right after.
  if (currState.fastPlayBackMode)
    Anim_ApplyBubblesShow();
  else
    Invoke("Anim_ApplyBubblesShow", t > 0 ? t + 0.5 : 0.5, [this] { Anim_ApplyBubblesShow(); });
}

// Shows one kind of content, the first that matches in the order rush choice, incoming, player,
// narrative, then input or answers. The time it needs is gathered in w, which delays the finishing
// call for live steps.
void ChatPlayScreen::Anim_ApplyBubblesShow() {
  ChatPlayPhoneSMS* list = chatPlayPhoneSMS.Get();
  const bool fast = currState.fastPlayBackMode;
  float w = 0;
  // In a replay the rush panel stays closed and the step falls through to the later branches.
  if (currState.sceneHasRushModeChoice && !fast) {
    if (rushPanel) rushPanel->Show(currState, currentGameId);
  } else if (currState.sceneHasNPC) {
    const bool smsGame = wrapper && wrapper->GetGameMode() == "sms";
    if (list) w = std::max(0.0f, list->SetupNPC(currState, prevState.sceneHasNPC, smsGame ? nullptr : npcSmsFaceImage));
  } else if (currState.sceneHasMe) {
    engine::Guarded("ChatPlayScreen player line", [&] {
      if (fast) {
        if (list)
          w = std::max(0.0f, list->SetupMe(currState.npcHeaderText, currState.text, prevState.sceneHasMe, true));
      } else {
        // Live, the line only appears in the fake input; its bubble is added by ProcessClick when
        // the player sends it. A replay has no tap to wait for and adds the bubble directly above.
        if (fakeInputText) fakeInputText->text = currState.text;
        SetActive(fakeInputPanel, true);
      }
    });
  } else if (currState.sceneHasNarrative) {
    if (list) w = std::max(0.0f, list->SetupNarrative(currState.npcHeaderText, currState.text, fast));
  } else if (!currState.sceneHasAnswers || fast) {
    if (currState.sceneHasInputPanel) {
      ShowInputBox();
      AbsGameSceneView* stage = gameSceneView.Get();
      if (!prevState.sceneHasInputPanel || (stage && stage->HasBackgroundTransition())) {
        FadeIn(inputGroup);
        w = FadeTime("gamePlay-textBubbleFadeIn");
      }
    }
  } else {
    ShowAnswers();
    w = FadeTime("gamePlay-textBubbleFadeIn");
  }
  // The first live step after a replay brings the list down to its newest bubbles.
  if (!fast && prevState.fastPlayBackMode && list) list->ScrollDownAll();
  // For an incoming line nothing is scheduled here, whatever time SetupNPC returned. Other live
  // steps finish after w seconds, or at once when w is zero.
  if (!currState.sceneHasNPC && !fast) {
    if (w > 0)
      Invoke("_Anim_ApplyBubblesShow_Done", w, [this] { ApplyBubblesShowDone(); });
    else
      ApplyBubblesShowDone();
  }
  ++stepsShown;
}

void ChatPlayScreen::ApplyBubblesShowDone() {
  SetAllowClicksTrue();
  GoWithAutoPlay(currState.text);
}

void ChatPlayScreen::ShowAnswers() {
  if (!answersPanel || !answersPanelRect || !answersContainer) return;
  answersPanel->SetActive(true);
  const std::size_t count = Size(currState.answerTexts);
  if (count > static_cast<std::size_t>(kAnswerSlots))
    SoftError("ChatPlayScreen.ShowAnswers", "The step offers " + std::to_string(count) + " answers; the first " +
                                                std::to_string(kAnswerSlots) + " are shown.");
  std::string line = "Answers.text=";
  bool anyPrice = false;
  // The slots stack from the bottom: the first answer on top.
  const std::size_t shown = std::min<std::size_t>(count, kAnswerSlots);
  float height = 20;
  // Counts down with an unsigned index: the test reads k before lowering it, so the body sees the
  // last slot first and slot 0 last, and never a wrapped value.
  for (std::size_t k = kAnswerSlots; k-- > 0;) {
    AnswerSlot& slot = answerSlots[k];
    if (k >= shown) {
      SetActive(slot.object, false);
      continue;
    }
    const int price = FillAnswerSlot(k, 86, 20);
    // Each slot's lower edge sits at the height reached so far. With two answers and a bottom
    // spacing of 20 each, the second lies at 20, the first at 170, and the panel ends 320 high.
    if (slot.object) RectTransform::Of(*slot.object).anchoredPosition = {0, height};
    height += 130 + slot.bottomSpacing;
    anyPrice = anyPrice || price > 0;
  }
  for (std::size_t k = 0; k < shown; ++k) line += (*currState.answerTexts)[k] + " | ";
  answersContainer->sizeDelta.y = height;
  answersPanelRect->sizeDelta.y = height;
  if (anyPrice && currencyView) currencyView->GetObject().SetActive(true);
  engine::Log::Info(line);
  // Below the edge at once, then under the edge by the panel's height, and up to rest.
  engine::Tween::Kill(answersPanelRect->GetObject());
  // Parked far below first, so the panel does not flash at its old place while the slots take
  // their new sizes. After 0.05 seconds it jumps to minus its height, -320 for a panel 320 high,
  // and then slides up to the recorded rest.
  answersPanelRect->anchoredPosition.y = -1000;
  Invoke("_answersPanelSlideInDelayed", 0.05, [this] {
    if (!answersPanelRect || !answersContainer) return;
    Ref<RectTransform> rect = answersPanelRect;
    const float rest = answersPanelRectStartY;
    const float seconds = FadeTime("chatPlay-answersFadeIn");
    SlideY(*rect.Get(), -answersContainer->sizeDelta.y, 0.01f).OnComplete([rect, rest, seconds] {
      if (rect) SlideY(*rect.Get(), rest, seconds);
    });
  });
}

void ChatPlayScreen::ShowExtraEvents() {
  AudioManager& audio = AudioManager::Instance();
  // A sound is stopped when the new step brings none; if it brings its own, the change is left to
  // that event.
  if (prevState.events_hasSound && !currState.events_hasSound) audio.StopAssetCacheSound();
  if (ChatPlayPhoneSMS* list = chatPlayPhoneSMS.Get()) {
    const bool fast = currState.fastPlayBackMode;
    const std::string& url = currState.events_collectionUrl;
    const std::string& token = currState.events_collectionToken;
    const int price = currState.events_collectionPrice;
    // The three tests are independent, so a step with several media flags adds one bubble for
    // each, all with the same address, token and price.
    if (currState.events_hasImage) list->SetupCollectionImageEvent(url, token, price, fast, currentChapterId);
    if (currState.events_hasVideo) list->SetupCollectionVideoEvent(url, token, price, fast, currentChapterId);
    if (currState.events_hasSound) list->SetupCollectionSoundEvent(url, token, price, fast, currentChapterId);
  }
  if (currState.events_hasVibrate && !currState.fastPlayBackMode) PlayVibration();
}

// ---------------------------------------------------------------------------------------------------------------
// Advancing

float ChatPlayScreen::ReadTime(const std::string& text) {
  // Half a second plus half a second per 80 UTF-16 units: an empty line waits 0.5 seconds and one
  // of 160 units waits 1.5. A character stored as a surrogate pair, such as most emoji, counts as
  // two.
  return 0.5f + 0.5f * static_cast<float>(engine::Utf16Length(text)) / 80.0f;
}

void ChatPlayScreen::GoWithAutoPlay(const std::string& textToRead) {
  const bool onTop =
      BackStackManager::HasInstance() && BackStackManager::Instance().PeekScene() == GamePlayCanvas::Instance();
  const bool modalOpen = BackStackManager::HasInstance() && BackStackManager::Instance().HasModalOpen();
  // The timer starts only for a live step with this screen on top and no modal open.
  // ProcessAutoPlayIfEnabled tests the navigation again, since it can change during the wait.
  if (!currState.fastPlayBackMode && onTop && !modalOpen && !currState.endOfChapter_Completed && !endStepShownAgain)
    Invoke("ProcessAutoPlayIfEnabled", ReadTime(textToRead), [this] { ProcessAutoPlayIfEnabled(); });
  if (!clicksAnywhereEnabled) Invoke("EnableTapHelper", 3.0, [this] { EnableTapHelper(); });
}

void ChatPlayScreen::EnableTapHelper() {
  engine::Guarded("ChatPlayScreen tap hint", [this] {
    if (SettingScreen::IsTapToContinueEnabled() && !currState.sceneHasAnswers)
      if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(true);
  });
}

bool ChatPlayScreen::AdvancesByItself() const {
  const GamePlayScreenState& s = currState;
  if (s.sceneHasRushModeChoice) return false;
  const bool media = s.events_hasSound || s.events_hasImage || s.events_hasVideo;
  // Plain text can be timed by its length, but a line with media waits for the player: a narrative
  // with a picture fails this test and is refused by the next one. A step with none of these
  // contents reaches the end and advances.
  if ((s.sceneHasNPC || s.sceneHasNarrative) && !media) return true;
  if (s.sceneHasAnswers || s.sceneHasInputPanel || s.sceneHasMe || s.sceneHasMeThoughts || s.sceneHasNPC ||
      s.sceneHasNarrative || s.events_hasSound || s.events_hasImage)
    return false;
  if (s.events_hasVideo) return false;
  return true;
}

void ChatPlayScreen::ProcessAutoPlayIfEnabled() {
  // The player may have left for another screen or opened a modal since: the step then waits for a tap.
  if (!BackStackManager::HasInstance()) return;
  BackStackManager& navigation = BackStackManager::Instance();
  if (navigation.PeekScene() != GamePlayCanvas::Instance() || navigation.HasModalOpen()) return;
  if (AdvancesByItself()) ProcessClick();
}

void ChatPlayScreen::OnTapAnywhere() {
  if (isUsernameUpdating) return;
  if (!clicksAnywhereEnabled || (wrapper && wrapper->IsLoadingPanelEnabled())) return;
  ProcessClick();
  // The tap is counted even when ProcessClick returned early, for instance with the pop-up menu
  // open.
  ++numberOfTaps;
  if (wrapper) wrapper->SetNumberOfTaps(numberOfTaps);
}

// The common way forward for taps and the reading timer. Every early return leaves nextEnabled
// set, so the same step can be tried again.
void ChatPlayScreen::ProcessClick() {
  if (!nextEnabled) return;
  // A tap replaces the pending automatic advance; left alone, the timer could fire later and push
  // on the step that follows.
  CancelInvoke("ProcessAutoPlayIfEnabled");
  if (isOpenChildObject || !wrapper) return;
  if (!currState.fastPlayBackMode) {
    const AppData::Product* product = nullptr;
    // A 0 stops here and a 2 offers the product, with the step sent from the callback; other
    // results carry on below. Replayed steps skip the question.
    switch (wrapper->CanSendSingleAnswer(product)) {
    case 0:
      return;
    case 2:
      return OfferProductOrStore(product, [this] { SendDelayed(0); });
    default:
      break;
    }
  }
  HideTapHint();
  if (currState.sceneHasMe) {
    if (chatPlayPhoneSMS)
      chatPlayPhoneSMS->SetupMe(currState.npcHeaderText, currState.text, prevState.sceneHasMe,
                                currState.fastPlayBackMode);
    SetActive(fakeInputPanel, false);
  }
  // Closed before sending, so a second tap cannot send the same step twice.
  nextEnabled = false;
  SendDelayed(currState.fastPlayBackChoice);
}

void ChatPlayScreen::EchoAnswer(int n) {
  // A missing price list, or one shorter than the answers, means a price of 0: with prices for
  // answers 0 and 1, answer 2 is free. A negative n turns into a huge unsigned value and fails the
  // size tests here and below.
  const int price = currState.answerTextsPrices && static_cast<std::size_t>(n) < currState.answerTextsPrices->size()
                        ? (*currState.answerTextsPrices)[static_cast<std::size_t>(n)]
                        : 0;
  if (price > 0 && heartAnimation) engine::Guarded("ChatPlayScreen heart", [this] { heartAnimation->Play(); });
  if (currState.sceneHasAnswers && chatPlayPhoneSMS && currState.answerTexts &&
      static_cast<std::size_t>(n) < currState.answerTexts->size())
    chatPlayPhoneSMS->OnPostAnswerButton(currState.npcHeaderText, (*currState.answerTexts)[static_cast<std::size_t>(n)],
                                         prevState.sceneHasAnswers, currState.fastPlayBackMode);
}

void ChatPlayScreen::OfferCurrency(const AppData::Product* product, int n) {
  OfferProductOrStore(product, [this, n] {
    // Remembers the answer for OnScreenResume, which presses it again.
    wasWaitingForThePurchase = true;
    wasWaitingChoice = n;
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Bars and menus

void ChatPlayScreen::ShowPopupMenu() {
  // While this is set, ProcessClick returns before sending, so neither a tap nor the reading timer
  // moves the story behind the menu.
  isOpenChildObject = true;
  if (popupMenuRect) popupMenuRect->GetObject().SetActive(true);
}

void ChatPlayScreen::HidePopupMenu() {
  isOpenChildObject = false;
  if (popupMenuRect) popupMenuRect->GetObject().SetActive(false);
}

void ChatPlayScreen::OnShareClick() {
  // The menu goes first, so it is already inactive when the screen area is handed over for
  // sharing.
  HidePopupMenu();
  ShareElement* share = ShareElement::Instance();
  if (!share) return;
  // Copied now because the callback may run later, when currentChapterId could belong to another
  // chapter.
  const int chapterId = currentChapterId;
  share->OnShare("chapter_id", screenshotArea.Get(), [chapterId] {
    AppData::ShareInputParams body;
    body.chapter_id = std::to_string(chapterId);
    ShareElement::ReportShare(body);
  });
}

void ChatPlayScreen::OnViewProfileButtonClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->appData) return;
  for (const AppData::Topic& topic : root->gameData->appData->screens.messages.items.topics)
    if (topic.match_id == currentGameId) {
      if (ProfileVisitCanvas* profile = ProfileVisitCanvas::Instance()) profile->VisitProfile(topic);
      return;
    }
}

void ChatPlayScreen::BackEvent() { BackToMessagesOrPop(); }

bool ChatPlayScreen::IsFakeInputShown() const { return IsActive(fakeInputPanel); }

bool ChatPlayScreen::IsPopupMenuShown() const { return popupMenuRect && popupMenuRect->GetObject().ActiveSelf(); }

} // namespace fk
