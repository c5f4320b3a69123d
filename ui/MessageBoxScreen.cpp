/*
 * One set of widgets is built at creation and reused by every dialog. The static calls go through
 * ShowOnBox, which finds the current box and resolves default captions, to DoShowDialogYesNo,
 * which stores the handler and fills the widgets. A click or the back key ends in Answer, which
 * starts the closing tweens, takes the handler out and calls it. The object's active flag is what
 * tells whether a dialog is up, and it stays set until the closing scale tween completes.
 */
#include "ui/MessageBoxScreen.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/LocalizationManager.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fk {

namespace {

using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// The panel grows from this scale when shown and shrinks to it when hidden.
constexpr float kHiddenScale = 0.01f;

std::string Localized(const char* key) { return LocalizationManager::Instance().GetValueForKey(key, false); }

void SetText(const MessageBoxScreen::TextField& field, const std::string& text) {
  // A widget that is gone is skipped, so the rest of the dialog can still be filled.
  if (engine::ui::Text* widget = field.Get()) widget->text = text;
}

// Centred in its rectangle, as every text of the dialog is.
engine::ui::Text& AddText(engine::Object& object, int fontSize) {
  auto& text = object.AddComponent<engine::ui::Text>();
  text.fontSize = fontSize;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  return text;
}

// A button with its caption as its only child.
engine::ui::Button& AddButton(engine::Scene& scene, engine::Object& parent, const char* name, const char* sprite,
                              float x, engine::ui::Text*& caption) {
  engine::Object& object = scene.CreateObject(name, &parent);
  RectTransform& rect = RectTransform::Of(object);
  // Both anchors sit at the middle of the panel's bottom edge, so x counts from the panel's centre
  // line. With a width of 360, x = -210 covers -390 to -30 and x = 210 covers 30 to 390, leaving a
  // gap of 60.
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {x, 50};
  rect.sizeDelta = {360, 130};
  object.AddComponent<engine::ui::Image>().sprite = sprite;
  engine::Object& label = scene.CreateObject("Text", &object);
  RectTransform& labelRect = RectTransform::Of(label);
  labelRect.anchorMin = {0, 0};
  labelRect.anchorMax = {1, 1};
  // With the anchors in opposite corners, a zero size difference makes the caption exactly as
  // large as the button.
  labelRect.sizeDelta = {0, 0};
  // The caption goes back through the reference parameter because the return value is the button.
  caption = &AddText(label, 40);
  return object.AddComponent<engine::ui::Button>();
}

// The group must exist at the call, since its object is dereferenced to own the tween; callers
// test it first. The lambdas hold the reference and test it again at each step, because the group
// may go away while the tween runs.
TweenHandle Fade(const engine::Ref<CanvasGroup>& group, float to) {
  return Tween::To(
      group->GetObject(), [group] { return group ? group->alpha : 0.0f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      to, MessageBoxScreen::FADE_TIME);
}

// This tween belongs to the panel's object, not to the box as the fade does, so stopping both
// takes two kills. The same precondition holds as for Fade.
TweenHandle Scale(const engine::Ref<RectTransform>& rect, float to) {
  return Tween::To(
      rect->GetObject(), [rect] { return rect ? rect->localScale : Vec3{}; },
      [rect](Vec3 s) {
        if (rect) rect->localScale = s;
      },
      Vec3{to, to, to}, MessageBoxScreen::FADE_TIME);
}

} // namespace

std::string MessageBoxScreen::TextField::Value() const {
  engine::ui::Text* widget = Get();
  return widget ? widget->text : std::string();
}

MessageBoxScreen& MessageBoxScreen::Create(engine::Scene& scene, engine::Object* parent) {
  return scene.CreateObject("MessageBox", parent).AddComponent<MessageBoxScreen>();
}

// ---- creation ----

void MessageBoxScreen::OnCreated() {
  SceneSingleton::OnCreated();
  Build();
  engine::Object& box = GetObject();
  // Build has to run first, because it adds this group and creates the children looked up next.
  canvasGroup = box.GetComponent<CanvasGroup>();
  // The panel is child 1 only because Build creates the background before it. In the other order
  // the tweens would scale the background instead.
  if (engine::Object* second = box.Child(1)) animatingTransform = &RectTransform::Of(*second);
  // The initial hiding skips the tweens, so the box is inactive at once.
  box.SetActive(false);
}

void MessageBoxScreen::Build() {
  engine::Object& box = GetObject();
  engine::Scene& scene = GetScene();
  RectTransform& rect = RectTransform::Of(box);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& canvas = box.AddComponent<engine::ui::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;
  box.AddComponent<CanvasGroup>();

  // The dimmed background takes every click around the dialog.
  engine::Object& background = scene.CreateObject("Background", &box);
  RectTransform& backgroundRect = RectTransform::Of(background);
  backgroundRect.anchorMin = {0, 0};
  backgroundRect.anchorMax = {1, 1};
  backgroundRect.sizeDelta = {0, 0};
  background.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0.6f};

  engine::Object& panel = scene.CreateObject("Panel", &box);
  RectTransform::Of(panel).sizeDelta = {900, 720};
  panel.AddComponent<engine::ui::Image>().sprite = "popup_panel";

  engine::Object& title = scene.CreateObject("Title", &panel);
  RectTransform& titleRect = RectTransform::Of(title);
  titleRect.anchorMin = {0, 1};
  titleRect.anchorMax = {1, 1};
  titleRect.pivot = {0.5f, 1};
  titleRect.anchoredPosition = {0, -40};
  // The width is relative to the panel and the height is absolute: 900 - 80 = 820 wide and 90
  // high. With the top pivot 40 below the edge, the title takes the band from 40 to 130 below the
  // panel's top.
  titleRect.sizeDelta = {-80, 90};
  engine::ui::Text& titleText = AddText(title, 48);
  titleText.bold = true;
  txtTitle = &titleText;

  engine::Object& message = scene.CreateObject("Message", &panel);
  RectTransform& messageRect = RectTransform::Of(message);
  messageRect.anchorMin = {0, 0};
  messageRect.anchorMax = {1, 1};
  // Taken off the panel's 900 by 720, this leaves 820 by 340. The 380 of height makes room for the
  // title, which ends 130 below the top, and the buttons, which reach 50 + 130 = 180 above the
  // bottom.
  messageRect.sizeDelta = {-80, -380};
  messageRect.anchoredPosition = {0, 20};
  txtMessage = &AddText(message, 36);

  engine::ui::Text* noCaption = nullptr;
  engine::ui::Text* yesCaption = nullptr;
  engine::ui::Button& no = AddButton(scene, panel, "NoButton", "button_red", -210, noCaption);
  engine::ui::Button& yes = AddButton(scene, panel, "YesButton", "button", 210, yesCaption);
  no.onClick.Add(*this, [this] { NoClickEvent(); });
  yes.onClick.Add(*this, [this] { YesClickEvent(); });
  btnNo = &no;
  btnYes = &yes;
  txtNo = noCaption;
  txtYes = yesCaption;
}

// ---- the dialogs ----

void MessageBoxScreen::ShowDialogYesNo(const std::string& title, const std::string& msg,
                                       std::function<void(int)> optionEvent, bool isNoButtonActive,
                                       const std::string& sNoButton, const std::string& sYesButton) {
  ShowOnBox(title, msg, std::move(optionEvent), isNoButtonActive, sNoButton, sYesButton, false);
}

void MessageBoxScreen::ShowDialogOK(const std::string& title, const std::string& msg,
                                    std::function<void(int)> optionEvent) {
  // This is a yes/no dialog with the no button switched off, so the OK click arrives as
  // DIALOG_YES. The back key still answers DIALOG_NO.
  ShowDialogYesNo(title, msg, std::move(optionEvent), false, "", Localized("OK"));
}

void MessageBoxScreen::ShowRemoveAccountDialog(const std::string& title, const std::string& msg,
                                               std::function<void(int)> optionEvent, bool isNoButtonActive,
                                               const std::string& sNoButton, const std::string& sYesButton) {
  ShowOnBox(title, msg, std::move(optionEvent), isNoButtonActive, sNoButton, sYesButton, true);
}

void MessageBoxScreen::ShowOnBox(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                                 bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton,
                                 bool isRemoveAccount) {
  MessageBoxScreen* box = Instance();
  // Without a box the handler is dropped uncalled, so the caller gets no answer.
  if (!box) {
    engine::Log::Error("@@@ message box missing: " + title);
    return;
  }
  // Only an exact "-" is replaced; an empty caption stays empty.
  box->DoShowDialogYesNo(title, msg, std::move(optionEvent), isNoButtonActive,
                         sNoButton == "-" ? Localized("NO") : sNoButton,
                         sYesButton == "-" ? Localized("YES") : sYesButton, isRemoveAccount);
}

void MessageBoxScreen::DoShowDialogYesNo(const std::string& title, const std::string& msg,
                                         std::function<void(int)> optionEvent, bool isNoButtonActive,
                                         const std::string& sNoButton, const std::string& sYesButton, bool) {
  this->optionEvent = std::move(optionEvent);
  // Showing also kills a closing tween that is still running, which would otherwise deactivate the
  // box under the new dialog.
  EnableDisableObject(true);
  // An empty title falls back to the text of "CONFIRMATION"; an empty message is shown as it is.
  SetText(txtTitle, title.empty() ? Localized("CONFIRMATION") : title);
  SetText(txtMessage, msg);
  SetText(txtYes, sYesButton);
  SetText(txtNo, sNoButton);
  // Set on every show, because the widgets are shared and an earlier dialog may have left the
  // button off.
  if (engine::ui::Button* no = btnNo.Get()) no->GetObject().SetActive(isNoButtonActive);
  if (engine::ui::Button* yes = btnYes.Get()) yes->GetObject().SetActive(true);
  engine::Log::Info("@@@ dialog \"" + txtTitle.Value() + "\": " + msg);
}

// ---- answers ----

void MessageBoxScreen::YesClickEvent() { Answer(DIALOG_YES); }
void MessageBoxScreen::NoClickEvent() { Answer(DIALOG_NO); }

void MessageBoxScreen::Answer(int option) {
  AudioManager::Instance().PlayButtonClickedSound();
  engine::Log::Info("@@@ dialog answer " + std::to_string(option));
  // Hiding has to start before the handler runs. A handler that shows the next dialog then kills
  // these tweens and keeps the box open; hiding afterwards would close that new dialog.
  EnableDisableObject(false);
  // A dialog answers once: a second click or a back press during the fade finds
  // no handler, and a handler that opens the next dialog keeps that one's.
  std::function<void(int)> handler = std::exchange(optionEvent, nullptr);
  // The handler is empty when the caller passed none or the dialog was already answered. Calling
  // an empty std::function would throw, hence the test.
  if (handler) engine::Guarded("message box answer", [&] { handler(option); });
}

// A press during the fade-out is still taken, since the box is active until the tween ends. It
// finds no handler and only restarts the closing tweens from the current values.
bool MessageBoxScreen::HandleBackKey() {
  if (!PopupState()) return false;
  NoClickEvent();
  return true;
}

bool MessageBoxScreen::PopupState() const { return GetObject().ActiveSelf(); }

// ---- tweens ----

void MessageBoxScreen::EnableDisableObject(bool value) {
  engine::Object& box = GetObject();
  const engine::Ref<CanvasGroup> group = canvasGroup;
  const engine::Ref<RectTransform> rect = animatingTransform;
  // The tween of the other direction must not finish later and undo this one.
  Tween::Kill(box);
  // The scale tween belongs to the panel's object, so killing the box's tweens does not reach it.
  if (rect) Tween::Kill(rect->GetObject());
  if (value) {
    // Each show starts from transparent and tiny, even over a dialog that is open or half closed,
    // so a replacement dialog visibly opens anew.
    if (group) group->alpha = 0;
    if (rect) rect->localScale = {kHiddenScale, kHiddenScale, kHiddenScale};
    box.SetActive(true);
    if (group) Fade(group, 1);
    if (rect) Scale(rect, 1);
    return;
  }
  if (group) Fade(group, 0);
  // Deactivation waits for the scale tween, which lasts FADE_TIME like the fade, so the box has
  // faded by then. Without a panel there is no scale tween to wait for, and the box goes at once.
  if (rect)
    Scale(rect, kHiddenScale).OnComplete([&box] { box.SetActive(false); });
  else
    box.SetActive(false);
}

} // namespace fk
