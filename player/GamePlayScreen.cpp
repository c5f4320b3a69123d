/*
 * Plays a chapter step by step as a visual novel, with speech panels, answers, an input box and
 * in-story phones over the stage. SetupChapterData starts a step and loads its assets;
 * OnSequenceAssetsLoaded then places the characters and closes old panels, ShowElements and
 * ApplyNewView bring in the new view, and ShowBubbles prints the text. A tap goes through
 * OnTapAnywhere and ProcessClick to send the answer that leads on. Comparing prevState with
 * currState decides what closes, stays or fades in, so both must hold their steps until the
 * bubbles are up.
 */
#include "player/GamePlayScreen.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/CurrencyView.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/json/Json.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "onboarding/SettingScreen.h"
#include "player/EndOfChapter.h"
#include "player/GamePlayDressUp.h"
#include "player/GamePlayPhoneCall.h"
#include "player/GamePlayPhoneSMS.h"
#include "player/PlayScreenParts.h"
#include "player/RushModePanel.h"
#include "player/TapAnimation.h"
#include "player/TextTypewriterEffect.h"
#include "services/ShareElement.h"
#include "story/AbsGameSceneView.h"
#include "story/AbsGameSceneWeather.h"
#include "story/GameDataWrapper.h"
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
using namespace playscreen;

// A bubble panel at the bottom of the screen: header (optional), text, its group and typewriter.
GamePlayScreen::Bubble MakeBubble(engine::Scene& scene, Object& parent, const char* name, engine::Color color,
                                  bool withHeader, GamePlayScreen& screen) {
  GamePlayScreen::Bubble bubble;
  Object& panel = AddPanel(scene, parent, name, {0.5f, 0}, {0.5f, 0}, {1000, 200}, {0, 260}, color);
  // With the pivot on the bottom edge, a change of height in PrintInto moves only the top of the
  // panel.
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
  // The margins match the extra height PrintInto is given. With a header the text is 100 shorter
  // than the panel and moved down 30, which leaves 80 above it and 20 below; without one it is 40
  // shorter, 20 at each end.
  auto& text = AddText(scene, panel, "Text", 42, {0, 0}, {1, 1}, {-60, withHeader ? -100.0f : -40.0f},
                       {0, withHeader ? -30.0f : 0.0f}, engine::ui::TextAnchor::MiddleLeft);
  bubble.text = &text;
  auto& typewriter = text.GetObject().AddComponent<TypeWriter::TextTypewriterEffect>();
  typewriter.textComponent = &text;
  // The end of printing is reported to the screen, which clears isTextTyping so that the next tap
  // can lead on.
  typewriter.PrintCompleted.Add(screen, [&screen] { screen.OnTypeTextCompleted(); });
  bubble.typewriter = &typewriter;
  panel.SetActive(false);
  return bubble;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Layout

GamePlayScreen& GamePlayScreen::Create(engine::Scene& scene, Object& parent) {
  Object& root = popup::Fill(scene, parent, "GamePlayScreen");
  return root.AddComponent<GamePlayScreen>();
}

void GamePlayScreen::OnCreated() {
  PlayScreenBase::OnCreated();
  engine::Scene& scene = GetScene();
  Object& root = GetObject();
  screenshotArea = &RectTransform::Of(root);

  // The order of these calls is the order of drawing: the tap area comes first, so the panels and
  // buttons made after it lie in front.
  BuildTapArea(scene, root);
  // The phone stands in front of the stage and behind the panels: narration, thoughts, answers and the input of a
  // message plan show over it.
  phoneSMS = &GamePlayPhoneSMS::Create(scene, root);
  phoneCall = &GamePlayPhoneCall::Create(scene, root);

  narrative = MakeBubble(scene, root, "NarrativePanel", {0.1f, 0.1f, 0.15f, 0.9f}, false, *this);
  npc = MakeBubble(scene, root, "NpcPanel", {0.95f, 0.95f, 0.97f, 0.95f}, true, *this);
  // This panel is light, so its text is dark.
  npc.text->color = npc.header->color = {0.1f, 0.1f, 0.15f, 1};
  npcVoiceMarker =
      &AddPanel(scene, *npc.object.Get(), "VoiceMarker", {0, 1}, {0, 1}, {60, 60}, {60, 30}, {0.3f, 0.3f, 0.4f, 1});
  npcSpeechPointer = &AddPanel(scene, *npc.object.Get(), "SpeechPointer", {0.5f, 1}, {0.5f, 1}, {60, 40}, {0, 20},
                               {0.95f, 0.95f, 0.97f, 1});
  me = MakeBubble(scene, root, "MePanel", {0.55f, 0.2f, 0.45f, 0.95f}, true, *this);
  meThoughts = MakeBubble(scene, root, "MeThoughtsPanel", {0.3f, 0.3f, 0.45f, 0.9f}, true, *this);
  meThoughts.text->italic = true;

  // A ruler that is not shown: it holds the whole text of the step, so a bubble can get its final
  // height before the typewriter has printed a letter. Its font size must follow that of the
  // bubbles.
  auto& measure = AddText(scene, root, "MeasureText", 42, {0.5f, 0}, {0.5f, 0}, {880, 100}, {0, 0},
                          engine::ui::TextAnchor::UpperLeft);
  measure.GetObject().SetActive(false);
  measureText = &measure;

  // Answers: eight slots from the top of the panel down.
  Object& answers = popup::Place(scene, root, "AnswersPanel", {0.5f, 0}, {0.5f, 0}, {1000, 1200}, {0, 860});
  answersPanel = &answers;
  answersGroup = &answers.AddComponent<CanvasGroup>();
  thoughtCircles = &AddPanel(scene, answers, "ThoughtCircles", {0, 1}, {0, 1}, {60, 60}, {40, 0}, {1, 1, 1, 0.8f});
  // Slots are 130 high and 150 apart, which leaves gaps of 20. Slot 0 has its centre at -80 and
  // slot 7 at -1130, so the last one ends at -1195, just inside the panel's 1200.
  for (int i = 0; i < kAnswerSlots; ++i)
    BuildAnswerSlot(scene, answers, i, {0.5f, 1}, {940, 130}, {0, -80.0f - 150.0f * static_cast<float>(i)});
  answers.SetActive(false);

  BuildInputBox(scene, root);

  BuildTopBar(
      scene, root, [this] { BackEvent(); }, [this] { DressUpClickEvent(); });
  AddButton(scene, root, "ScreenshotButton", {1, 1}, {120, 90}, {-220, -220}, "[o]",
            [this] { ScreenshotClickEvent(); });

  BuildTopRightMenu(scene, root,
                    {{"ResumeButton", "Resume", [this] { OnTopRightMenu_ResumeClicked(); }},
                     {"SettingsButton", "Settings", [this] { OnTopRightMenu_SettingClicked(); }},
                     {"HomeButton", "Home", [this] { OnTopRightMenu_HomeClicked(); }},
                     {"UpdateAvatarButton", "Avatar", [this] { OnTopRightMenu_UpdateAvatarClicked(); }},
                     {"UpdateUsernameButton", "Your name", [this] { OnTopRightMenu_UpdateUsernameClicked(); }},
                     {"ShareButton", "Share", [this] { OnShareButtonClickEvent(); }},
                     {"CloseButton", "Close", [this] { OnTopRightMenu_CloseEvent(); }}});

  BuildStepHelpers(scene, root);
  screenshot = &root.AddComponent<TakeScreenshot>();
  TapAnimation::Create(scene, root);

  // Stays inactive after building; the whole layout is made once and used again for each opening.
  root.SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

void GamePlayScreen::OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage) {
  // The title is the fourth parameter; a shorter list gives an empty one.
  currentChapterSlug = parameters.size() > 3 ? parameters[3] : std::string();
  isConfigTextTyperEnabled = Config::GetBool("gamePlay-textTyperEnabled");
  isTextTyping = false;
  // The phone, the font size and the avatar below use the wrapper and isRoomGamePlay, so the
  // chapter is opened before them.
  OpenChapter(parameters, stage, {0, 0, 0, 1});
  if (phoneCall) phoneCall->CustomInit();
  if (phoneSMS) phoneSMS->CustomInit(wrapper, this);
  const int fontSize = Config::GetInt(isRoomGamePlay ? "gamePlayRoom-bubbleFontSize" : "gamePlay-bubbleFontSize");
  for (Bubble* bubble : {&me, &meThoughts, &npc, &narrative})
    if (bubble->text) bubble->text->fontSize = fontSize;
  // Must equal the size of the bubbles, or PrintInto would measure heights that do not fit the
  // printed text.
  if (measureText) measureText->fontSize = fontSize;
  if (dressUp && dressUp->HasDressUpAvatarEnabled())
    dressUp->LoadCurrentDressing(wrapper->GetSelectedAvatarID(), isRoomGamePlay);
  // Starts the first step, so it comes after the phones, fonts and avatar have been set up.
  SetupChapterData();
  if (!currState.musicUrl.empty()) AssetCache::Instance().PlayAudio(currState.musicUrl, true, false);
}

// The base class hides the panels it knows; the four bubbles belong to this screen and are added
// here.
void GamePlayScreen::HideAllPanels() {
  PlayScreenBase::HideAllPanels();
  for (Bubble* bubble : {&narrative, &npc, &me, &meThoughts}) SetActive(bubble->object, false);
}

void GamePlayScreen::OnScreenClose() {
  CloseChapter();
  // Releases the phone's backdrop now, without the second of delay that HidePhoneOutAnim allows.
  if (phoneSMS) phoneSMS->CustomDone();
  if (phoneCall) phoneCall->CustomDone();
  if (endFunc) endFunc(false);
}

// ---------------------------------------------------------------------------------------------------------------
// The step loop

void GamePlayScreen::SetupChapterData() {
  if (!wrapper) return;
  StepTaken.Raise(currState);
  // The end of a chapter has no bubble of its own: the progress is saved and OnEndSaved goes on
  // from the answer. The step still counts in stepsShown.
  if (currState.endOfChapter_Completed) {
    if (!endOfChapter) return;
    ++stepsShown;
    endOfChapter->SaveGame(
        ForThisOpening([this](const SaveGameStateResponse::Payload& payload) { OnEndSaved(payload); }), false);
    return;
  }
  // PrintInto measures this text and not the one it is given, so it has to be set before the
  // bubbles show.
  if (measureText) measureText->text = currState.text;
  // The stage gets the effects of the step before the assets are loaded, and so before its
  // characters are placed.
  if (AbsGameSceneView* stage = gameSceneView.Get()) {
    stage->SetCameraAnimEffects(currState.cameraEffects);
    stage->SetActorAnimEffects(currState.npcAnimEffects);
    stage->SetBackgroundParallaxType(currState.backgroundParallaxType);
  }
  // The step goes on in OnSequenceAssetsLoaded; nothing of the old view is closed until then.
  wrapper->LoadAssetsForSequence(ForThisOpening([this] { OnSequenceAssetsLoaded(); }));
}

void GamePlayScreen::OnSequenceAssetsLoaded() {
  // When the characters cannot be placed the step stops here, with the old panels untouched.
  if (!PlaceStageCharacters()) return;
  AbsGameSceneView* stage = gameSceneView.Get();
  const float t = ClosePreviousBubbles();
  if (stage) stage->FinishedAddingCharacters();
  HideTapHint();
  // Waits for the longest closing animation, so that old and new panels do not overlap. With
  // nothing to close, t is 0 and the new view comes at once.
  if (t > 0)
    Invoke("ShowElements", t, [this] { ShowElements(); });
  else
    ShowElements();
  // Sound, vibration and progress do not wait for the closing animations.
  CheckExtraEvents();
  UpdateChapterProgress();
}

// Fades out the panels and characters of the previous step and returns how many seconds that
// takes, 0 when there is nothing to close.
float GamePlayScreen::ClosePreviousBubbles() {
  SetActive(eventPicture, false);
  AbsGameSceneView* stage = gameSceneView.Get();
  const bool backgroundChanges = stage && stage->HasBackgroundTransition();
  const float fadeOut = FadeTime("gamePlay-textBubbleFadeOut");
  float t = 0;
  // A panel closes when it was up and is either no longer needed or stands before a changing
  // background. From narration to speech, the narration fades and is switched off. From narration
  // to narration on a new background it fades but stays active, and ShowBubble fades it in again.
  // On the same background it is left alone.
  const auto close = [&](bool before, bool now, const Ref<Object>& object, const Ref<CanvasGroup>& group) {
    if (!(before && (!now || backgroundChanges))) return;
    if (!IsActive(object)) return;
    t = fadeOut;
    // The tween outlives this call, so it works on copies of the references and not on the
    // parameters.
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
  // The avatar leaves together with the player's panel. Its 0.3 s are not counted in t, so the
  // next view does not wait for them.
  if (meBefore && (!meNow || backgroundChanges)) AvatarFade(false, 0.3f);
  const bool thoughtCloses = prevState.sceneHasMeThoughts && (!currState.sceneHasMeThoughts || backgroundChanges);
  close(prevState.sceneHasMeThoughts, currState.sceneHasMeThoughts, meThoughts.object, meThoughts.group);
  if (thoughtCloses) AvatarFade(false, 0.3f);
  close(prevState.sceneHasAnswers, currState.sceneHasAnswers, answersPanel, answersGroup);
  close(prevState.sceneHasInputPanel, currState.sceneHasInputPanel, inputBox, inputGroup);
  if (stage) {
    const float characters =
        backgroundChanges ? stage->Anim_ClosePrevCharactersOnBackgroundChange() : stage->Anim_ClosePrevCharacters();
    // Panels and characters close side by side, so the longer time counts: 0.3 s for panels and
    // 0.5 s for characters give 0.5 s, not 0.8 s.
    t = std::max(t, characters);
  }
  return t;
}

void GamePlayScreen::ShowElements() {
  clicksAnywhereEnabled = true;
  AbsGameSceneView* stage = gameSceneView.Get();
  AbsGameSceneWeather* weather = stage ? stage->gameSceneWeather.Get() : nullptr;
  if (weather) weather->SetWeather(currState);
  SwitchStageFilters();
  // These steps need a choice or a text from the player, so a tap elsewhere must not lead past
  // them.
  if (currState.sceneHasAnswers || currState.sceneHasInputPanel || currState.sceneHasRushModeChoice)
    clicksAnywhereEnabled = false;
  ApplyNewView();
  // Checked only after ApplyNewView, so that the bubbles are scheduled even without a stage.
  if (!stage) return;
  ZoomOnSpeaker();
  if (currState.sceneHasNPC) {
    // A named speaker whose face is "hide" or "voice" gets the voice marker instead of the
    // pointer. Without a name the pointer stays, whatever the face says.
    const bool voice = !currState.npcName.empty() && (currState.npcFace == "hide" || currState.npcFace == "voice");
    SetActive(npcVoiceMarker, voice);
    SetActive(npcSpeechPointer, !voice);
  }
}

void GamePlayScreen::ApplyNewView() {
  // The flag is set before the call, so onReadyFunc runs with the first view and not again with
  // later steps.
  if (!wasOnReadyCalled) {
    wasOnReadyCalled = true;
    if (onReadyFunc) onReadyFunc();
  }
  AbsGameSceneView* stage = gameSceneView.Get();
  AbsGameSceneWeather* weather = stage ? stage->gameSceneWeather.Get() : nullptr;
  const float stageTime = stage ? stage->Anim_ApplyNewSceneView() : 0.0f;
  const float weatherTime = weather ? weather->Anim_ApplyNewSceneView() : 0.0f;
  const float t = std::max(stageTime, weatherTime);
  // The phone reacts only when message mode begins or ends. Message steps in a row keep their
  // thread; a new entry starts with an empty one and takes the sender's face from its first step.
  if (phoneSMS) {
    if (!prevState.isSMSMode && currState.isSMSMode) {
      phoneSMS->ClearMessagesContainer();
      phoneSMS->ShowPhoneInAnim(currState.npc_id, isRoomGamePlay);
      phoneSMS->SetCallerFace(currState.npcSmsFace);
    } else if (prevState.isSMSMode && !currState.isSMSMode) {
      phoneSMS->HidePhoneOutAnim();
    }
  }
  // The call card follows the same rule. A missing face or name is passed as an empty string,
  // which clears what the last caller left.
  if (phoneCall) {
    if (!prevState.isCallMode && currState.isCallMode) {
      phoneCall->ShowPhoneInAnim(isRoomGamePlay);
      phoneCall->SetCallerFace(currState.npcCallerFace.value_or(""));
      phoneCall->SetCallerName(currState.npcCallerName.value_or(""));
    } else if (prevState.isCallMode && !currState.isCallMode) {
      phoneCall->HidePhoneOutAnim();
    }
  }
  // Stage and weather animate side by side, then half a second passes: 0.4 s and 0.7 s give 1.2 s.
  // Without animations the bubbles still wait 0.5 s.
  Invoke("ShowBubbles", (t > 0 ? t : 0.0f) + 0.5, [this] { ShowBubbles(); });
}

void GamePlayScreen::PrintInto(Bubble& bubble, const std::string& text, int extraHeight, bool fadeIn) {
  if (!bubble.object) return;
  bubble.object->SetActive(true);
  // The fade from ClosePreviousBubbles runs on this same object. Left alive, it would go on
  // pulling the alpha to 0 and could switch the panel off at its end.
  engine::Tween::Kill(*bubble.object.Get());
  // A panel that was closed earlier still has the alpha 0 of its fade.
  if (bubble.group) bubble.group->alpha = 1;
  if (bubble.rect && measureText) {
    // The text block is the panel less its margins.
    const float height = engine::render::TextMeasure::HeightAt(*measureText.Get(), bubble.rect->sizeDelta.x - 60);
    // The width is measured as 1000 less 60, the text's side margins. A text 120 high in a panel
    // with a header gets 120 + 100 = 220.
    bubble.rect->sizeDelta.y = height + static_cast<float>(extraHeight);
  }
  TypeWriter::TextTypewriterEffect* typewriter = bubble.typewriter.Get();
  // The typewriter can run only in an active object, which is why the panel is switched on first.
  // Without it, or with an empty text, the whole text is set at once and the completion is called
  // by hand, so the tap hint is scheduled either way.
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
  // A rush choice has its own panel in place of a bubble; in fast playback the step is shown like
  // any other.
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
  // Comes after the bubble, the answers and the input box have been brought up, in the rush case
  // too.
  SetAllowClicksTrue();
  ++stepsShown;
}

// Shows the text in one place only, tried in this order: narration, character, player, thoughts. A
// step marked with two of them uses the first. A step with none still reports its text as
// completed, so that the tap hint is scheduled.
void GamePlayScreen::ShowBubble() {
  AbsGameSceneView* stage = gameSceneView.Get();
  const bool backgroundChanges = stage && stage->HasBackgroundTransition();
  const std::string& text = currState.text;
  if (currState.sceneHasNarrative) {
    PrintInto(narrative, text, 40, !prevState.sceneHasNarrative || backgroundChanges);
    engine::Log::Info("Narrative.text=" + text);
  } else if (currState.sceneHasNPC) {
    if (currState.isSMSMode && phoneSMS) {
      // The phone prints without a typewriter, so the text counts as completed straight away.
      phoneSMS->SetupNPC(currState.npcHeaderText, text);
      OnTypeTextCompleted();
    } else {
      if (npc.header) npc.header->text = currState.npcHeaderText;
      // After a message step the panel was not on the screen, although both steps have a character
      // speaking; it must therefore fade in.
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
      // The avatar comes in only when the panel does, so several lines in a row do not restart its
      // fade. During a call it stays away.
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
  // Goes through all slots and not just the filled ones, because a step with fewer answers must
  // hide those left from the step before.
  for (std::size_t i = 0; i < kAnswerSlots; ++i) {
    AnswerSlot& slot = answerSlots[i];
    if (i >= count) {
      SetActive(slot.object, false);
      continue;
    }
    // Fills the slot and gives back its price, which picks the background colour and decides
    // whether the player's balance is shown.
    const int price = FillAnswerSlot(i, 60, 15);
    if (slot.object)
      if (engine::ui::Image* image = slot.object->GetComponent<engine::ui::Image>())
        image->color = Config::GetColor(price >= 1 ? "gamePlay-paidAnswer-background" : "gamePlay-answer-background");
    anyPrice = anyPrice || price > 0;
    line += (*currState.answerTexts)[i] + " | ";
  }
  if (anyPrice && currencyView) currencyView->GetObject().SetActive(true);
  AbsGameSceneView* stage = gameSceneView.Get();
  // When answers follow answers on the same background, the panel is already up and does not fade
  // again.
  if (!prevState.sceneHasAnswers || (stage && stage->HasBackgroundTransition())) FadeIn(answersGroup);
  engine::Log::Info(line);
}

void GamePlayScreen::ShowInput() {
  if (!inputBox) return;
  ShowInputBox();
  AbsGameSceneView* stage = gameSceneView.Get();
  if (!prevState.sceneHasInputPanel || (stage && stage->HasBackgroundTransition())) FadeIn(inputGroup);
}

void GamePlayScreen::CheckExtraEvents() {
  AudioManager& audio = AudioManager::Instance();
  // A sound ends with the first step that has none; between two steps with sound nothing is
  // stopped here.
  if (prevState.events_hasSound && !currState.events_hasSound) audio.StopAssetCacheSound();
  if (currState.events_hasVibrate) {
    PlayVibration();
    OnTypeTextCompleted();
  }
  if (currState.events_hasSound) {
    const std::string url = currState.events_collectionUrl;
    // The sound plays once its file is there, and a failed load leaves the step silent. The
    // callback holds its own copy of the url, since currState may have moved on by then.
    AssetCache::Instance().EnqueueOneResAndWait(url, url, ForThisOpening([url](bool ok) {
                                                  if (ok) AudioManager::Instance().PlayAssetCacheSound(url, false);
                                                }));
    OnTypeTextCompleted();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Input

void GamePlayScreen::OnTapAnywhere() {
  if (isUsernameUpdating) return;
  // The first tap during printing only completes the text; it takes another tap to go on.
  if (isTextTyping) {
    if (TypeWriter::TextTypewriterEffect* typewriter = currentTextTyping.Get()) typewriter->Skip();
    return;
  }
  const bool waitingForAvatar = false; // no flow opens the avatar picker
  if (!clicksAnywhereEnabled || (wrapper && wrapper->IsLoadingPanelEnabled()) || waitingForAvatar) return;
  ProcessClick();
  // Counts taps that ProcessClick turns down as well, but not those that skip printing or come
  // while the loading panel is up.
  ++numberOfTaps;
  if (wrapper) wrapper->SetNumberOfTaps(numberOfTaps);
}

void GamePlayScreen::ProcessClick() {
  if (!nextEnabled) return;
  // The player has tapped first; a pending automatic step would otherwise send a second answer.
  CancelInvoke("GoWithAutoPlay");
  if (isOpenChildObject || !wrapper) return;
  const AppData::Product* product = nullptr;
  // The wrapper decides whether the step can be left: 0 keeps it, 2 means that the product it
  // fills in must be dealt with before the answer is sent, and other results send answer 0.
  switch (wrapper->CanSendSingleAnswer(product)) {
  case 0:
    return;
  case 2:
    return OfferProductOrStore(product, [this] { SendDelayed(0); });
  default:
    HideTapHint();
    // Cleared before sending, so that a quick second tap returns at the top and the answer is not
    // sent twice.
    nextEnabled = false;
    SendDelayed(0);
  }
}

// Copies a chosen answer into the phone's thread, and only for a message step with answers. A
// negative n becomes a very large number in the cast and fails the range check like one that is
// too high.
void GamePlayScreen::EchoAnswer(int n) {
  if (currState.isSMSMode && currState.sceneHasAnswers && phoneSMS && currState.answerTexts &&
      static_cast<std::size_t>(n) < currState.answerTexts->size())
    phoneSMS->OnPostAnswerButton(currState.npcHeaderText, (*currState.answerTexts)[static_cast<std::size_t>(n)]);
}

// Both the typewriter and the paths that set a text at once end here.
void GamePlayScreen::OnTypeTextCompleted() {
  currentTextTyping.Reset();
  isTextTyping = false;
  // On the stage, which cancels it when the next step closes its characters.
  if (AbsGameSceneView* stage = gameSceneView.Get())
    stage->Invoke("StopSpeakAnimation", 3.0, [ref = gameSceneView] {
      if (ref) ref->StopSpeakAnimation();
    });
  // No hint is needed when autoplay will lead on by itself. A step with answers or input has
  // clicksAnywhereEnabled off and waits for the player even under autoplay, so it does get the
  // hint.
  if (!(SettingScreen::IsAutoPlayEnabled() && clicksAnywhereEnabled))
    ScheduleTapHint(static_cast<float>(Config::GetInt("gamePlay-handTapDelay")));
}

// Does nothing when the avatar is switched off in the start-up data, so callers need not ask
// first.
void GamePlayScreen::AvatarFade(bool in, float seconds) {
  if (!dressUp || !dressUp->HasDressUpAvatarEnabled()) return;
  if (in)
    dressUp->FadeInAvatar(seconds);
  else
    dressUp->FadeOutAvatar(seconds);
}

// ---------------------------------------------------------------------------------------------------------------
// Menus and buttons

void GamePlayScreen::OnShareButtonClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  // The shared area is the whole screen, so the menu is closed before it is handed over.
  SetActive(topRightMenu, false);
  ShareElement* share = ShareElement::Instance();
  if (!share) return;
  // Copied, because another chapter may be open by the time the callback runs.
  const int gameId = currentGameId;
  share->OnShare("game_id", screenshotArea.Get(), [gameId] {
    AppData::ShareInputParams body;
    body.game_id = std::to_string(gameId);
    ShareElement::ReportShare(body);
  });
}

void GamePlayScreen::ScreenshotClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  // The bar and the button jump to their places instead of sliding, as the capture follows at
  // once. The pending toggle and running tweens are dropped first, or they would move them again.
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

void GamePlayScreen::BackEvent() { BackStackManager::Instance().PopScene(); }

} // namespace fk
