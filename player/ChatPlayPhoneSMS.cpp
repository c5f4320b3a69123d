/*
 * Builds a phone chat thread and fills it with bubbles. Create makes one hidden template for each
 * kind of line, and the Setup methods trim the thread, copy a template into the container, fill
 * the copy and return how long its appearance takes. Fast playback fills the bubble at once,
 * without fade or scrolling, and returns 0. CustomInit has to run before the first bubble, because
 * a copy receives the engine wrapper when it is made. Bubbles can be destroyed while a delayed
 * step is pending, so the typing callback holds weak handles and checks them.
 */
#include "player/ChatPlayPhoneSMS.h"

#include <array>
#include <utility>

#include "core/Config.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "player/ChatSMSView.h"
#include "story/AbsGamePlayScreen.h"
#include "story/BaseGameWrapper.h"
#include "story/GamePlayScreenState.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {
using engine::ui::RectTransform;

constexpr const char* kHeaderColorKey = "chatMode-smsOut-labelHeaderColor";
constexpr float kFaceMargin = 150; // the incoming bubble's left margin, where the face sits
constexpr float kSideMargin = 160; // the other side's margin: incoming lines keep left, outgoing right

// Decides which parts BuildTemplate gives a bubble: the first three carry text, the last three a
// picture with a lock.
enum class Kind { Incoming, Outgoing, Narrative, Picture, Video, Sound };

// An empty sprite name is for images whose picture comes later or that show none. Raycast is on
// just for images that act as buttons.
engine::ui::Image& AddImage(engine::Object& object, const char* sprite, engine::Color color, bool raycast) {
  auto& image = object.AddComponent<engine::ui::Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = raycast;
  return image;
}

// Stretches over the bubble's width from its top edge; the height is a starting value for the
// layout.
engine::ui::Text& AddRowLabel(engine::Scene& scene, engine::Object& bubble, const char* name, int fontSize,
                              float height) {
  engine::ui::Text& label = popup::AddLabel(popup::Place(scene, bubble, name, {0, 1}, {1, 1}, {0, height}), fontSize);
  label.alignment = engine::ui::TextAnchor::UpperLeft;
  return label;
}

// The lock over a media bubble's picture: the price and the buy button.
void AddLock(engine::Scene& scene, engine::Object& icon, ChatSMSView& view) {
  // Fills the icon so that it covers the whole picture, and takes raycasts so that its button gets
  // the click. It starts hidden, and NewestLock counts a lock only while it is switched on.
  engine::Object& lock = popup::Fill(scene, icon, "UnlockMessage");
  AddImage(lock, "chat/media-lock", {0, 0, 0, 0.6f}, true);
  lock.AddComponent<engine::ui::Button>();
  view.txtUnlock = &popup::AddLabel(popup::Place(scene, lock, "Price", {0, 0}, {1, 0}, {0, 80}, {0, 60}), 44);
  view.unlockMessage = &lock;
  lock.SetActive(false);
}

// One bubble template, hidden, under parent.
engine::Object& BuildTemplate(engine::Scene& scene, engine::Object& parent, const char* name, Kind kind) {
  // The view component collects pointers to the parts, and the parts a kind lacks stay unset. The
  // methods that fill a copy must therefore match the template it came from.
  engine::Object& bubble = popup::Place(scene, parent, name, {0, 1}, {1, 1}, {0, 100});
  const bool incoming = kind == Kind::Incoming;
  engine::ui::Image& background =
      AddImage(bubble, incoming ? "chat/bubble-in" : "chat/bubble-out",
               incoming ? engine::Color{1, 1, 1, 1} : engine::Color{0.17f, 0.61f, 0.88f, 1}, false);
  bubble.AddComponent<engine::ui::CanvasGroup>();
  auto& layout = bubble.AddComponent<engine::ui::VerticalLayoutGroup>();
  layout.spacing = 8;
  // Left margin, then right: incoming 150 and 40, narrative 40 and 40, outgoing and media 160 and
  // 30. The wider left margin is what pushes outgoing lines to the right.
  layout.padding = {incoming ? kFaceMargin : (kind == Kind::Narrative ? 40.0f : kSideMargin),
                    incoming || kind == Kind::Narrative ? 40.0f : 30.0f, 20, 20};
  auto& view = bubble.AddComponent<ChatSMSView>();
  view.imgBG = &background;
  view.roundedAll = "chat/bubble-rounded-all";
  view.pixelizedImage = "chat/media-pixelized";

  if (kind == Kind::Incoming || kind == Kind::Outgoing || kind == Kind::Narrative) {
    view.headerText = &AddRowLabel(scene, bubble, "Header", 30, 40);
    // Hidden at first: SetupLine passes a header on, while SetupNPC sets none, so incoming bubbles
    // stay without one.
    view.headerText->GetObject().SetActive(false);
    engine::ui::Text& label = AddRowLabel(scene, bubble, "Text", 38, 48);
    label.color = kind == Kind::Outgoing ? engine::Color{1, 1, 1, 1} : engine::Color{0.1f, 0.1f, 0.12f, 1};
    view.text = &label;
  }
  // The face is a child of the text and not of the bubble, so the layout gives it no row of its
  // own. The text begins 150 units in, and x = -75 is the middle of that margin.
  if (incoming) {
    // The face stands in the bubble's left margin, beside the text.
    engine::Object& face = popup::Place(scene, view.text->GetObject(), "NpcFacePanel", {0, 1}, {0, 1}, {110, 110},
                                        {-kFaceMargin / 2, -40});
    view.npcFacePanel = &face;
    view.imgIcon = &AddImage(popup::Fill(scene, face, "Face"), "", {1, 1, 1, 1}, false);
    view.imgIcon->preserveAspect = true;
    engine::Object& dotsPanel = popup::Place(scene, bubble, "JumpingDots", {0, 1}, {1, 1}, {0, 80});
    // The dots start at x = 40, 80 and 120, all at the lower position. The view keeps their
    // transforms, since it is their position that moves.
    for (std::size_t i = 0; i < view.dots.size(); ++i) {
      engine::Object& dot = popup::Place(scene, dotsPanel, "Dot", {0, 1}, {0, 1}, {20, 20},
                                         {40 + 40 * static_cast<float>(i), ChatSMSView::kDotDown});
      AddImage(dot, "chat/dot", {0.5f, 0.5f, 0.55f, 1}, false);
      view.dots[i] = &RectTransform::Of(dot);
    }
    view.jumpingDotsPanel = &dotsPanel;
  }
  if (kind == Kind::Picture || kind == Kind::Video || kind == Kind::Sound) {
    engine::Object& icon = popup::Place(scene, bubble, "Icon", {0, 1}, {1, 1}, {0, 400});
    // In media bubbles imgIcon is the picture itself; in incoming ones it is the face.
    view.imgIcon = &AddImage(icon, "", {1, 1, 1, 1}, false);
    view.imgIcon->preserveAspect = true;
    // The height follows from the width, so the 400 above is just a starting value.
    icon.AddComponent<engine::ui::AspectRatioFitter>().aspectMode =
        engine::ui::AspectRatioFitter::AspectMode::WidthControlsHeight;
    AddLock(scene, icon, view);
  }
  // A video bubble has two areas: the icon with its lock from the block above, and this one for
  // the frames.
  if (kind == Kind::Video) {
    engine::Object& video = popup::Place(scene, bubble, "Video", {0, 1}, {1, 1}, {0, 400});
    auto& frames = video.AddComponent<engine::ui::RawImage>();
    frames.color = {1, 1, 1, 1};
    video.AddComponent<engine::ui::AspectRatioFitter>().aspectMode =
        engine::ui::AspectRatioFitter::AspectMode::WidthControlsHeight;
    video.AddComponent<engine::ui::Button>();
    view.video = &video.AddComponent<engine::media::VideoPlayer>();
    view.rawImage = &frames;
    video.SetActive(false); // shown once the video is unlocked
  }
  if (kind == Kind::Sound) {
    engine::Object& panel = popup::Place(scene, bubble, "PlayPanel", {0, 1}, {1, 1}, {0, 120});
    engine::Object& play = popup::Place(scene, panel, "PlayButton", {0, 0.5f}, {0, 0.5f}, {100, 100}, {60, 0});
    AddImage(play, "chat/play", {1, 1, 1, 1}, true);
    play.AddComponent<engine::ui::Button>();
    // Unlike the video area, the play panel is not hidden here.
    view.playPanel = &panel;
    view.playButton = &play;
  }
  // Laid out while the template is still active. MakeBubble switches each copy on, since it is
  // copied from a hidden object.
  layout.Rebuild();
  bubble.SetActive(false);
  return bubble;
}
} // namespace

// Makes two siblings under parent: the visible thread and this object, which holds the header and
// the templates. As the templates lie outside the container, clearing or counting the bubbles does
// not touch them, and switching this object off does not hide the thread.
ChatPlayPhoneSMS& ChatPlayPhoneSMS::Create(engine::Scene& scene, engine::Object& parent) {
  engine::Object& thread = popup::Place(scene, parent, "ChatThread", {0, 0}, {1, 1}, {0, -360}, {0, -60});
  auto& back = AddImage(thread, "", {1, 1, 1, 1}, false);
  engine::ui::VerticalLayoutGroup& layout = popup::AddScrollList(scene, thread, 20, 30);

  engine::Object& own = popup::Place(scene, parent, "ChatPlayPhoneSMS", {0, 0}, {1, 1}, {0, 0});
  auto& list = own.AddComponent<ChatPlayPhoneSMS>();
  list.container = &RectTransform::Of(layout.GetObject());
  list.scrollRect = thread.GetComponent<engine::ui::ScrollRect>();
  list.imgPhoneBack = &back;
  auto& header = popup::AddLabel(popup::Place(scene, own, "Header", {0, 1}, {1, 1}, {0, 60}, {0, -30}), 30);
  header.text.clear();
  list.headerText = &header;
  list.incomingSMSView = &BuildTemplate(scene, own, "IncomingSMS", Kind::Incoming);
  list.outcomingSMSView = &BuildTemplate(scene, own, "OutgoingSMS", Kind::Outgoing);
  list.narrativeSMSView = &BuildTemplate(scene, own, "NarrativeSMS", Kind::Narrative);
  list.MMSView = &BuildTemplate(scene, own, "PictureSMS", Kind::Picture);
  list.MMSVideoView = &BuildTemplate(scene, own, "VideoSMS", Kind::Video);
  list.soundSMSView = &BuildTemplate(scene, own, "SoundSMS", Kind::Sound);
  own.SetActive(false);
  return list;
}

// Bubbles that already exist keep the wrapper they were given. The object ends up switched off at
// its hidden place and scale, and showing it is left to the caller.
void ChatPlayPhoneSMS::CustomInit(BaseGameWrapper* engine, AbsGamePlayScreen* screen) {
  wrapper = engine;
  gamePlayScreen = screen;
  RectTransform& own = RectTransform::Of(GetObject());
  own.SetLocalPosition(hiddenLoc);
  own.localScale = hiddenScale;
  GetObject().SetActive(false);
}

// Makes room for one more bubble, so it has to run before the new one is added. With a limit of 10
// and 10 children, below is 10 - 9 = 1 and the oldest is hidden, which leaves 9 and the newcomer.
// With fewer children below is zero or negative and nothing is hidden. The hidden bubbles stay in
// the container.
void ChatPlayPhoneSMS::disableBubblesAboveLimit() {
  RectTransform* content = container.Get();
  if (!content) return;
  engine::ui::ScrollRect* scroll = scrollRect.Get();
  // Switched off so that the scroll does not react between the hiding of a bubble and the shift of
  // the container.
  if (scroll) scroll->SetEnabled(false);
  engine::Object& object = content->GetObject();
  const int below = static_cast<int>(object.ChildCount()) - (kMaxActiveBubbles - 1);
  float lastHeight = 0;
  for (int i = 0; i < below; ++i) {
    engine::Object* child = object.Child(static_cast<std::size_t>(i));
    // Bubbles hidden by earlier calls still count as children; skipping them keeps their height
    // from being taken off again.
    if (!child || !child->ActiveSelf()) continue;
    lastHeight = RectTransform::Of(*child).Height();
    child->SetActive(false);
  }
  // The rest moves up by what left: the container follows so that the visible part stays put.
  content->anchoredPosition.y -= lastHeight;
  if (scroll) scroll->SetEnabled(true);
}

// Returns null when the template or the container is gone, or when the copy has no view, so
// callers must check. The wrapper is set before the copy is switched on, so the view already has
// it when it becomes active.
ChatSMSView* ChatPlayPhoneSMS::MakeBubble(const engine::Ref<engine::Object>& templ) {
  engine::Object* original = templ.Get();
  RectTransform* content = container.Get();
  if (!original || !content) return nullptr;
  engine::Object& copy = GetScene().Instantiate(*original, &content->GetObject());
  auto* view = copy.GetComponent<ChatSMSView>();
  if (view) view->wrapper = wrapper;
  copy.SetActive(true);
  return view;
}

// Shows the typing dots first and the text when the typing time is over. The return value is that
// typing time, not the length of the fade as in the other Setup methods.
float ChatPlayPhoneSMS::SetupNPC(const GamePlayScreenState& state, bool overrideBackgroundBubble,
                                 std::shared_ptr<engine::gfx::Sprite> face) {
  disableBubblesAboveLimit();
  ChatSMSView* bubble = MakeBubble(incomingSMSView);
  if (!bubble) return 0;
  if (overrideBackgroundBubble) bubble->SetBackgroundToFullRoundedRect();
  // Set first as the fallback: a null face leaves the empty icon in place.
  bubble->SetEmptyIcon();
  if (face) bubble->SetIcon(std::move(face));
  // The callback below is skipped here, so fast playback neither starts auto play nor enables
  // clicks.
  if (state.fastPlayBackMode) {
    bubble->SetText(state.text);
    bubble->HideIconForSmsMode();
    return 0;
  }
  // The text and header are copied, because the state is only a reference and may be gone when the
  // typing ends. The bubble and the list are held weakly for the same reason:
  // ClearMessagesContainer may have removed the bubble by then.
  bubble->SetAsNPCisTyping(state.text, [list = engine::Ref<ChatPlayPhoneSMS>(this), view = engine::Ref(bubble),
                                        header = state.npcHeaderText, text = state.text] {
    if (ChatSMSView* shown = view.Get()) shown->SetText(text);
    engine::Log::Info("NPC-SMS[" + header + "].text=" + text);
    ChatPlayPhoneSMS* self = list.Get();
    // The bubble's text is already set at this point; just the scrolling and the screen need the
    // list.
    if (!self) return;
    self->Invoke("RecalcScrollbarSmooth", 0.05, [self] { self->RecalcScrollbarSmooth(); });
    // Clicks are allowed from here on, when the full text is visible.
    if (AbsGamePlayScreen* screen = self->gamePlayScreen.Get()) {
      screen->GoWithAutoPlay(text);
      screen->SetAllowClicksTrue();
    }
  });
  bubble->FadeInBubble(*container);
  return ChatSMSView::GetNPCTypingTime(state.text);
}

float ChatPlayPhoneSMS::SetupMe(const std::string& header, const std::string& text, bool overrideBackgroundBubble,
                                bool fastPlayBackMode) {
  return SetupLine(outcomingSMSView, "Me-SMS[", header, text, overrideBackgroundBubble, fastPlayBackMode);
}

// Common to the player's and the narrator's lines, so both take their header colour from the same
// key.
float ChatPlayPhoneSMS::SetupLine(const engine::Ref<engine::Object>& templ, const char* logPrefix,
                                  const std::string& header, const std::string& text, bool overrideBackgroundBubble,
                                  bool fastPlayBackMode) {
  disableBubblesAboveLimit();
  ChatSMSView* bubble = MakeBubble(templ);
  if (!bubble) return 0;
  if (overrideBackgroundBubble) bubble->SetBackgroundToFullRoundedRect();
  bubble->SetText(text);
  bubble->SetHeaderText(header);
  bubble->SetHeaderTextColor(Config::GetColor(kHeaderColorKey));
  if (fastPlayBackMode) return 0;
  // The prefix brings the opening bracket: "Me-SMS[" with header "Me" and text "Hi" logs
  // Me-SMS[Me].text=Hi.
  engine::Log::Info(logPrefix + header + "].text=" + text);
  // Delayed so that the new bubble is part of the content height when the scroll starts.
  Invoke("RecalcScrollbarSmooth", 0.5, [this] { RecalcScrollbarSmooth(); });
  return bubble->FadeInBubble(*container);
}

// While the loading panel is up the answer is dropped, not queued. Without a wrapper there is
// nothing to ask and the answer is shown.
void ChatPlayPhoneSMS::OnPostAnswerButton(const std::string& name, const std::string& answerText,
                                          bool overrideBackgroundBubble, bool fastPlayBackMode) {
  if (wrapper && wrapper->IsLoadingPanelEnabled()) return;
  SetupMe(name, answerText, overrideBackgroundBubble, fastPlayBackMode);
}

float ChatPlayPhoneSMS::SetupNarrative(const std::string& header, const std::string& text, bool fastPlayBackMode) {
  return SetupLine(narrativeSMSView, "Narrative-SMS[", header, text, false, fastPlayBackMode);
}

// The setter is a ChatSMSView method and has to fit the template, as it fills parts that only that
// kind of bubble has. It also runs in fast playback, where just the scroll and the fade are left
// out.
float ChatPlayPhoneSMS::SetupMedia(const engine::Ref<engine::Object>& templ, MediaSetter setter, const std::string& url,
                                   const std::string& token, int price, bool fastPlayBackMode, int chapterId) {
  disableBubblesAboveLimit();
  ChatSMSView* bubble = MakeBubble(templ);
  if (!bubble) return 0;
  (bubble->*setter)(url, token, price, chapterId);
  if (fastPlayBackMode) return 0;
  Invoke("RecalcScrollbarSmooth", 0.05, [this] { RecalcScrollbarSmooth(); });
  return bubble->FadeInBubble(*container);
}

float ChatPlayPhoneSMS::SetupCollectionImageEvent(const std::string& url, const std::string& token, int price,
                                                  bool fastPlayBackMode, int chapterId) {
  return SetupMedia(MMSView, &ChatSMSView::SetCollectionImage, url, token, price, fastPlayBackMode, chapterId);
}

float ChatPlayPhoneSMS::SetupCollectionVideoEvent(const std::string& url, const std::string& token, int price,
                                                  bool fastPlayBackMode, int chapterId) {
  return SetupMedia(MMSVideoView, &ChatSMSView::SetCollectionVideo, url, token, price, fastPlayBackMode, chapterId);
}

float ChatPlayPhoneSMS::SetupCollectionSoundEvent(const std::string& url, const std::string& token, int price,
                                                  bool fastPlayBackMode, int chapterId) {
  return SetupMedia(soundSMSView, &ChatSMSView::SetCollectionSound, url, token, price, fastPlayBackMode, chapterId);
}

// A normalized position of 0 is the bottom, where the newest bubble is; 1 would be the top.
void ChatPlayPhoneSMS::RecalcScrollbar() {
  if (engine::ui::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

void ChatPlayPhoneSMS::RecalcScrollbarSmooth() {
  engine::ui::ScrollRect* scroll = scrollRect.Get();
  if (!scroll) return;
  // The two functions keep a plain pointer to the scroll, so the tween is started on the scroll's
  // own object. It runs from the current position to the bottom in 0.2 seconds.
  engine::Tween::To(
      scroll->GetObject(), [scroll] { return scroll->verticalNormalizedPosition(); },
      [scroll](float at) { scroll->SetVerticalNormalizedPosition(at); }, 0, 0.2f);
}

// Rebuilds the rows at once, then switches the group off and on; it must end up enabled, or later
// bubbles would not be laid out.
void ChatPlayPhoneSMS::ForceScrollBarToRecalc() {
  RectTransform* content = container.Get();
  auto* layout = content ? content->GetObject().GetComponent<engine::ui::VerticalLayoutGroup>() : nullptr;
  if (!layout) return;
  layout->Rebuild();
  layout->SetEnabled(false);
  layout->SetEnabled(true);
}

// Both steps are delayed so that bubbles added just before are in the container: first the jump to
// the bottom, then the new layout.
void ChatPlayPhoneSMS::ScrollDownAll() {
  Invoke("RecalcScrollbar", 0.1, [this] { RecalcScrollbar(); });
  Invoke("ForceScrollBarToRecalc", 0.2, [this] { ForceScrollBarToRecalc(); });
}

// Destroys the first child until none is left, which relies on Destroy taking the child out of its
// parent at once. The templates are not affected.
void ChatPlayPhoneSMS::ClearMessagesContainer() {
  RectTransform* content = container.Get();
  if (!content) return;
  engine::Object& object = content->GetObject();
  while (object.ChildCount() > 0) GetScene().Destroy(*object.Child(0));
}

// Includes the bubbles hidden by the limit; ActiveBubbleCount leaves them out.
int ChatPlayPhoneSMS::BubbleCount() const {
  return container ? static_cast<int>(container->GetObject().ChildCount()) : 0;
}

int ChatPlayPhoneSMS::ActiveBubbleCount() const {
  if (!container) return 0;
  const engine::Object& object = container->GetObject();
  int active = 0;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (object.Child(i)->ActiveSelf()) ++active;
  return active;
}

engine::Object* ChatPlayPhoneSMS::NewestLock() const {
  if (!container) return nullptr;
  const engine::Object& object = container->GetObject();
  // Walks from the newest to the oldest. The index is unsigned, so it is tested before it is
  // lowered: three children give 2, 1, 0, and an empty container gives no step.
  for (std::size_t i = object.ChildCount(); i-- > 0;) {
    const ChatSMSView* view = object.Child(i)->GetComponent<ChatSMSView>();
    // ActiveSelf looks at the lock alone, so a lock in a bubble hidden by the limit is found as
    // well.
    if (view && !view->isImageUnlocked && view->unlockMessage && view->unlockMessage->ActiveSelf())
      return view->unlockMessage.Get();
  }
  return nullptr;
}

} // namespace fk
