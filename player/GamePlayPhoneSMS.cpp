/*
 * Builds the phone of a message step and fills its thread with bubbles. ShowPhoneInAnim and
 * HidePhoneOutAnim switch the object on and off, while the bubbles stay until
 * ClearMessagesContainer. SetupNPC and SetupMe add a bubble one frame later through a shared
 * routine; OnPostAnswerButton adds the chosen answer at once. Each new bubble is followed by
 * delayed calls that scroll to the end and rebuild the layout. CustomInit must run for each
 * opening, as it hands over the wrapper and the screen.
 */
#include "player/GamePlayPhoneSMS.h"

#include <utility>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "player/GamePlayScreen.h"
#include "player/PlayScreenParts.h"
#include "player/SMSView.h"
#include "player/TapAnimation.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "story/BaseGameWrapper.h"
#include "ui/BackStackManager.h"
#include "ui/GfxHelper.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {
using engine::ui::RectTransform;
constexpr float kBubbleWidth = 700;
} // namespace

GamePlayPhoneSMS& GamePlayPhoneSMS::Create(engine::Scene& scene, engine::Object& parent) {
  engine::Object& phone = popup::Place(scene, parent, "PhoneSMS", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1400}, {0, -60});
  return phone.AddComponent<GamePlayPhoneSMS>();
}

void GamePlayPhoneSMS::OnCreated() {
  engine::Scene& scene = GetScene();
  engine::Object& phone = GetObject();
  auto& back = phone.AddComponent<engine::ui::Image>();
  back.raycastTarget = false;
  imgPhoneBack = &back;

  engine::Object& top = popup::Place(scene, phone, "TopBar", {0, 1}, {1, 1}, {0, 160}, {0, -80});
  top.AddComponent<engine::ui::Image>().color = {0.16f, 0.18f, 0.26f, 1};
  engine::Object& icon = popup::Place(scene, top, "NpcIcon", {0, 0.5f}, {0, 0.5f}, {110, 110}, {180, 0});
  auto& iconImage = icon.AddComponent<engine::ui::Image>();
  iconImage.preserveAspect = true;
  iconImage.raycastTarget = false;
  // Transparent until an incoming message brings a face, so no blank square shows in the top bar.
  iconImage.color = {1, 1, 1, 0};
  npcIcon = &iconImage;
  auto& name = popup::AddLabel(popup::Place(scene, top, "NpcName", {0, 0}, {1, 1}, {-500, 0}, {80, 0}), 44);
  name.alignment = engine::ui::TextAnchor::MiddleLeft;
  npcName = &name;
  auto& header = popup::AddLabel(popup::Place(scene, phone, "Header", {0, 1}, {1, 1}, {-80, 60}, {0, -200}), 30);
  header.text.clear();
  headerText = &header;
  // Both top bar buttons are made the same way; the handler is a member pointer copied into the
  // click callback, which outlives this lambda's call.
  const auto addButton = [&](const char* buttonName, engine::Vec2 anchor, engine::Vec2 position, const char* caption,
                             void (GamePlayPhoneSMS::*handler)()) {
    engine::Object& object = popup::Place(scene, top, buttonName, anchor, anchor, {100, 100}, position);
    object.AddComponent<engine::ui::Image>().sprite = "button";
    popup::AddLabel(popup::Fill(scene, object, "Text"), 40).text = caption;
    object.AddComponent<engine::ui::Button>().onClick.Add(*this, [this, handler] { (this->*handler)(); });
  };
  addButton("BackArrow", {0, 0.5f}, {70, 0}, "<", &GamePlayPhoneSMS::OnBackArrowClickEvent);
  addButton("ThreeDots", {1, 0.5f}, {-70, 0}, "...", &GamePlayPhoneSMS::OnThreeDotsClickedEvent);

  engine::Object& viewport = popup::Place(scene, phone, "Thread", {0, 0}, {1, 1}, {-40, -300}, {0, -110});
  engine::ui::VerticalLayoutGroup& layout = popup::AddScrollList(scene, viewport, 24, 20);
  // The bubbles keep the width AddBubble gives them instead of being stretched to the thread's
  // width.
  layout.childControlWidth = false;
  scrollRect = viewport.GetComponent<engine::ui::ScrollRect>();
  container = &RectTransform::Of(layout.GetObject());
  containerLayout = &layout;
  phone.SetActive(false);
}

void GamePlayPhoneSMS::OnDestroy() { AssetCache::GiveBack(iconCallerFace); }

// Ties the phone to the chapter now opened; the wrapper is a plain pointer that the phone does not
// own. The phone is switched off directly, not through HidePhoneOutAnim, so no delayed CustomDone
// is set going.
void GamePlayPhoneSMS::CustomInit(BaseGameWrapper* engine, AbsGamePlayScreen* screen) {
  wrapper = engine;
  gamePlayScreen = screen;
  hidden = true;
  GetObject().SetActive(false);
}

void GamePlayPhoneSMS::ClearMessagesContainer() {
  RectTransform* content = container.Get();
  if (!content) return;
  // The loop takes the first child until none is left, so it relies on Destroy removing the child
  // from its parent at once.
  engine::Object& object = content->GetObject();
  while (object.ChildCount() > 0) GetScene().Destroy(*object.Child(0));
}

void GamePlayPhoneSMS::ShowPhoneInAnim(int, bool) {
  // A re-entry within the second after a hiding keeps its backdrop.
  CancelInvoke("CustomDone");
  if (!hidden) return;
  hidden = false;
  // Set at each showing, because CustomDone releases the backdrop after a hiding.
  if (imgPhoneBack) imgPhoneBack->sprite = kBackdrop;
  GetObject().SetActive(true);
}

// Only stores the face: the top bar takes it over with the next incoming message, in
// AddAfterAFrame. Nothing is loaded when the setting is off or the url is empty.
void GamePlayPhoneSMS::SetCallerFace(const std::string& url) {
  AssetCache::GiveBack(iconCallerFace);
  if (Config::GetBool("gamePlay-avatarsInSmsMode") && !url.empty())
    iconCallerFace = AssetCache::Instance().LoadSprite(url);
}

// Needs a live container, which both callers check first.
SMSView& GamePlayPhoneSMS::AddBubble(bool incoming, const std::string& text) {
  engine::Scene& scene = GetScene();
  engine::Object& parent = container->GetObject();
  engine::Object& bubble = scene.CreateObject(incoming ? "IncomingSMS" : "OutgoingSMS", &parent);
  RectTransform& rect = RectTransform::Of(bubble);
  auto& background = bubble.AddComponent<engine::ui::Image>();
  background.color = incoming ? engine::Color{1, 1, 1, 1} : engine::Color{0.17f, 0.61f, 0.88f, 1};
  background.raycastTarget = false;
  auto& view = bubble.AddComponent<SMSView>();
  engine::Object& label = popup::Place(scene, bubble, "Text", {0, 0}, {1, 1}, {-40, -20});
  auto& textWidget = label.AddComponent<engine::ui::Text>();
  textWidget.fontSize = 38;
  textWidget.raycastTarget = false;
  textWidget.alignment = engine::ui::TextAnchor::MiddleLeft;
  textWidget.color = incoming ? engine::Color{0.1f, 0.1f, 0.12f, 1} : engine::Color{1, 1, 1, 1};
  view.text = &textWidget;
  view.SetText(text);
  // Sent messages stand on the right of the thread, received ones on the left.
  const float height = engine::render::TextMeasure::HeightAt(textWidget, kBubbleWidth - 40) + 40;
  // The text is measured at 660, the bubble's 700 less the label's 40 of side margins, and only
  // after SetText, or the height would belong to an empty label. A text 90 high gives a bubble of
  // 130, in which the label, 20 shorter, has 110.
  rect.sizeDelta = {kBubbleWidth, height};
  rect.anchorMin = rect.anchorMax = {incoming ? 0.0f : 1.0f, 1};
  // Anchor and pivot lie on the same side, 0 for left and 1 for right, so the bubble's own edge
  // meets the edge of the thread.
  rect.pivot = {incoming ? 0.0f : 1.0f, 1};
  rect.localScale = {1, 1, 1};
  return view;
}

// The strings are taken by value because the routine is suspended before it uses them; references
// to the caller's strings could be dangling by then.
engine::Routine GamePlayPhoneSMS::AddAfterAFrame(GamePlayPhoneSMS* self, bool incoming, std::string header,
                                                 std::string text) {
  co_await engine::NextFrame();
  // The thread may have been destroyed during the frame of waiting.
  if (!self->container) co_return;
  self->AddBubble(incoming, text);
  // Only a received message updates the top bar, vibrates and brings up the tap hint; for a sent
  // one the header goes to the log alone.
  if (incoming) {
    if (self->npcName) self->npcName->text = header;
    if (self->npcIcon) {
      self->npcIcon->loadedSprite = self->iconCallerFace;
      // Without a face the place stays empty.
      self->npcIcon->color = {1, 1, 1, self->iconCallerFace ? 1.0f : 0.0f};
    }
    engine::Log::Info("NPC-SMS[" + header + "].text=" + text);
    if (AudioManager::Instance().IsVibrationEnabled()) engine::Haptics::Get().Vibrate();
    self->Invoke("EnableTapHelper", 1.0, [] {
      if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(true);
    });
  } else {
    engine::Log::Info("Me-SMS[" + header + "].text=" + text);
  }
  // The new bubble changes the length of the thread, so scrolling and rebuilding wait a little:
  // the end is sought after 0.1 s and the layout is rebuilt after 0.2 s.
  self->Invoke("RecalcScrollbar", 0.1, [self] { self->JumpToEnd(); });
  self->Invoke("ForceScrollBarToRecalc", 0.2, [self] { self->RecalcLayout(); });
}

void GamePlayPhoneSMS::SetupNPC(const std::string& header, const std::string& text) {
  StartRoutine(AddAfterAFrame(this, true, header, text));
}

void GamePlayPhoneSMS::SetupMe(const std::string& header, const std::string& text) {
  StartRoutine(AddAfterAFrame(this, false, header, text));
}

// Puts the player's choice into the thread without the frame of waiting the other bubbles have.
// Nothing is added while the loading panel is up. The tap hint goes away, since the player has
// just acted.
void GamePlayPhoneSMS::OnPostAnswerButton(const std::string&, const std::string& answerText) {
  if (wrapper && wrapper->IsLoadingPanelEnabled()) return;
  if (!container) return;
  if (TapAnimation* hint = TapAnimation::instance()) hint->EnableDisableObject(false);
  AddBubble(false, answerText);
  Invoke("RecalcScrollbar", 0.1, [this] { JumpToEnd(); });
  Invoke("ForceScrollBarToRecalc", 0.2, [this] { RecalcLayout(); });
  // The rebuild at 0.2 s can change the height of the thread, so the end is sought once more after
  // it.
  Invoke("RecalcScrollbarAgain", 0.25, [this] { JumpToEnd(); });
}

void GamePlayPhoneSMS::HidePhoneOutAnim() {
  if (hidden) return;
  hidden = true;
  GetObject().SetActive(false);
  // The backdrop is released a second later. ShowPhoneInAnim cancels this call by its name, so the
  // two strings must stay the same.
  Invoke("CustomDone", 1.0, [this] { CustomDone(); });
}

void GamePlayPhoneSMS::CustomDone() {
  if (engine::ui::Image* back = imgPhoneBack.Get()) GfxHelper::DestroyResImageSprite(*back);
}

void GamePlayPhoneSMS::JumpToEnd() {
  // Position 0 is the bottom of the thread, where the newest bubble stands.
  if (engine::ui::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

void GamePlayPhoneSMS::RecalcLayout() {
  if (engine::ui::VerticalLayoutGroup* layout = containerLayout.Get()) {
    layout->Rebuild();
    layout->SetEnabled(false);
    layout->SetEnabled(true);
  }
}

void GamePlayPhoneSMS::OnBackArrowClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  playscreen::BackToMessagesOrPop();
}

void GamePlayPhoneSMS::OnThreeDotsClickedEvent() {
  // The menu belongs to GamePlayScreen, not to the base type held here; with any other screen, or
  // none, the button only clicks.
  if (auto* screen = dynamic_cast<GamePlayScreen*>(gamePlayScreen.Get()))
    screen->OnThreeDotsClickedEvent();
  else
    AudioManager::Instance().PlayButtonClickedSound();
}

std::size_t GamePlayPhoneSMS::MessageCount() const { return container ? container->GetObject().ChildCount() : 0; }

// Null when the thread is gone, when there is no child at the index, or when that child is not a
// bubble.
const SMSView* GamePlayPhoneSMS::Message(std::size_t index) const {
  if (!container) return nullptr;
  engine::Object* child = container->GetObject().Child(index);
  return child ? child->GetComponent<SMSView>() : nullptr;
}

} // namespace fk
