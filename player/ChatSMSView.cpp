/*
 * Runs one chat bubble, from its text and typing dots to its entrance and its picture, video or
 * sound. The SetCollection calls store the media's url, token, price and chapter. At a price of
 * zero or less they go straight to _UnlockMedia, otherwise they show a lock. A click on the lock
 * asks the wrapper for the purchase, and its reply ends in the same _UnlockMedia, which queues the
 * loader for the kind of media. Pictures and sounds come through AssetCache, while a video is
 * streamed into the bubble's own render texture. Awake binds the clicks and the video's prepared
 * event, on which the later steps depend.
 */
#include "player/ChatSMSView.h"

#include <algorithm>
#include <utility>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "engine/RefRemap.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "story/BaseGameWrapper.h"

namespace fk {

namespace {
using engine::ui::RectTransform;

// An empty reference is skipped, so a template may lack a part and callers need no check of their
// own.
void SetActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.Get()) o->SetActive(active);
}

// The bubble's controls, bound on every copy: listeners do not come with a copy.
void Bind(const engine::Ref<engine::Object>& control, ChatSMSView& view, void (ChatSMSView::*handler)()) {
  engine::Object* o = control.Get();
  auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
  if (button) button->onClick.Add(view, [&view, handler] { (view.*handler)(); });
}
} // namespace

std::unique_ptr<engine::Component> ChatSMSView::Clone() const {
  auto copy = engine::CloneAs(*this);
  if (!copy) return copy;
  // A copy is a new bubble: nothing of the original's run comes with it.
  copy->sequence = {};
  // Kept, it would let the copy run the original's continuation a second time.
  copy->afterAction = nullptr;
  // Dropped without GiveBack: the original took this picture from the cache and returns it itself,
  // so giving it back here would return it twice.
  copy->cachedIcon_.reset();
  copy->typing_ = false;
  // With the flag still set, destroying the copy would switch the container's layout on in the
  // middle of the original's slide.
  copy->sliding_ = false;
  copy->renderTexture.reset(); // each video bubble draws into its own
  return copy;
}

// Replaces each reference by what the remap returns for it. A Ref field added to the class has to
// be listed here as well, or a copy goes on using the one it was copied with. The wrapper is a
// plain pointer and stays shared between copies.
void ChatSMSView::RemapRefs(const engine::RefRemap& remap) {
  auto into = [&remap](auto&... refs) { ((refs = remap(refs)), ...); };
  into(text, text2, headerText, imgIcon, npcFacePanel, imgBG, jumpingDotsPanel, video, rawImage, unlockMessage,
       txtUnlock, playPanel, playButton, tmpContainer);
  for (auto& dot : dots) dot = remap(dot);
}

void ChatSMSView::Awake() {
  SetActive(playButton, false);
  SetActive(jumpingDotsPanel, false);
  Bind(unlockMessage, *this, &ChatSMSView::OnImageClicked);
  Bind(playButton, *this, &ChatSMSView::OnPlayIconClicked);
  // The video's own object carries the button, so a tap on the picture area pauses or plays.
  // Without a player the reference is empty and Bind does nothing.
  Bind(VideoObject(), *this, &ChatSMSView::OnClick);
  if (engine::media::VideoPlayer* player = video.Get())
    player->prepared.Add(*this, [this](engine::media::VideoPlayer& prepared) { OnVideoPrepared(prepared); });
}

engine::Ref<engine::Object> ChatSMSView::VideoObject() const {
  engine::media::VideoPlayer* player = video.Get();
  return player ? engine::Ref<engine::Object>(&player->GetObject()) : engine::Ref<engine::Object>();
}

void ChatSMSView::OnDestroy() {
  AssetCache::GiveBack(cachedIcon_);
  // A bubble cleared in its slide gives the container its layout back: its tween dies with it.
  if (sliding_)
    if (RectTransform* content = tmpContainer.Get())
      if (auto* layout = content->GetObject().GetComponent<engine::ui::VerticalLayoutGroup>()) layout->SetEnabled(true);
}

engine::ui::Text* ChatSMSView::Label() const {
  if (engine::ui::Text* label = text.Get()) return label;
  return text2.Get();
}

// Height depends on width, because a narrower label wraps into more lines. The order is therefore
// fixed: lay out, measure at the resulting width, lay out again.
void ChatSMSView::FitLabel() {
  engine::ui::Text* label = Label();
  if (!label) return;
  // The bubble's layout gives the label its width first.
  if (auto* layout = GetObject().GetComponent<engine::ui::VerticalLayoutGroup>()) layout->Rebuild();
  RectTransform& rect = RectTransform::Of(label->GetObject());
  rect.sizeDelta.y = engine::render::TextMeasure::HeightAt(*label, rect.Width());
  // The second pass lets the layout take up the label's new height; the first one still worked
  // with the old one.
  if (auto* layout = GetObject().GetComponent<engine::ui::VerticalLayoutGroup>()) layout->Rebuild();
}

void ChatSMSView::SetText(const std::string& value) {
  engine::ui::Text* label = Label();
  if (!label) return;
  label->text = value;
  FitLabel();
}

void ChatSMSView::SetHeaderText(const std::string& value) {
  engine::ui::Text* header = headerText.Get();
  if (!header) return;
  header->text = value;
  // An empty header takes no line of the bubble.
  header->GetObject().SetActive(!value.empty());
}

void ChatSMSView::SetHeaderTextColor(engine::Color color) {
  if (engine::ui::Text* header = headerText.Get()) header->color = color;
}

// The image lets go of the picture before the cache gets it back. Without an icon image the method
// leaves early, and cachedIcon_ is kept until OnDestroy returns it.
void ChatSMSView::SetEmptyIcon() {
  engine::ui::Image* icon = imgIcon.Get();
  if (!icon) return;
  icon->loadedSprite.reset();
  icon->sprite.clear();
  AssetCache::GiveBack(cachedIcon_);
}

void ChatSMSView::SetIcon(std::shared_ptr<engine::gfx::Sprite> sprite) {
  engine::ui::Image* icon = imgIcon.Get();
  if (!icon) return;
  // The height check keeps the division below from dividing by zero. A sprite without a usable
  // texture skips the fitting but is still assigned, and a null one empties the image.
  if (sprite && sprite->texture && sprite->texture->height > 0)
    if (auto* fitter = icon->GetObject().GetComponent<engine::ui::AspectRatioFitter>()) {
      // Both sides are cast because integer division would cut the ratio: 600 by 800 has to give
      // 0.75, not 0.
      fitter->SetAspectRatio(static_cast<float>(sprite->texture->width) / static_cast<float>(sprite->texture->height));
      fitter->Apply();
    }
  icon->loadedSprite = std::move(sprite);
}

void ChatSMSView::SetBackgroundToFullRoundedRect() {
  if (engine::ui::Image* background = imgBG.Get()) background->sprite = roundedAll;
}

// Applies to "sms" alone. GamePlayCanvas sends "chat" to the same play screen, but there the
// bubble keeps its face panel and left padding.
void ChatSMSView::HideIconForSmsMode() {
  if (!wrapper || wrapper->GetGameMode() != "sms") return;
  SetActive(npcFacePanel, false);
  if (auto* layout = GetObject().GetComponent<engine::ui::VerticalLayoutGroup>()) layout->padding.left = 0;
}

float ChatSMSView::GetNPCTypingTime(const std::string& value) { return Config::GetNPCTypingTime(value); }

// Starts one endless loop per dot and a single timer whose length depends on the coming line.
// _setNpcTypingDone ends both and then runs the continuation.
void ChatSMSView::SetAsNPCisTyping(const std::string& value, std::function<void()> after) {
  HideIconForSmsMode();
  SetEmptyIcon();
  afterAction = std::move(after);
  SetActive(jumpingDotsPanel, true);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    RectTransform* dot = dots[i].Get();
    if (!dot) continue;
    auto getY = [dot] { return dot->anchoredPosition.y; };
    auto setY = [dot](float y) { dot->anchoredPosition.y = y; };
    engine::Object& target = dot->GetObject();
    // Each dot starts 0.1 s after the one before, and the closing rest is shortened by the same
    // amount, so all cycles last 1.1 s and the wave keeps its shape. Dot 2 waits 0.2, rises 0.4,
    // falls 0.4 and rests 0.1; dot 0 waits 0 and rests 0.3. kDotRest must not be less than the
    // largest lead, or the rest turns negative.
    const float lead = kDotStagger * static_cast<float>(i);
    sequence[i] = engine::Sequence::Create(target)
                      .AppendInterval(lead)
                      .Append(engine::Tween::To(target, getY, setY, kDotUp, kDotMove).SetEase(engine::Ease::OutCubic))
                      .Append(engine::Tween::To(target, getY, setY, kDotDown, kDotMove).SetEase(engine::Ease::OutCubic))
                      .AppendInterval(kDotRest - lead)
                      .SetLoops(-1);
  }
  if (engine::ui::Text* label = Label()) label->text = "   ";
  typing_ = true;
  Invoke("_setNpcTypingDone", GetNPCTypingTime(value), [this] { _setNpcTypingDone(); });
}

void ChatSMSView::_setNpcTypingDone() {
  typing_ = false;
  // The loops have no end of their own, so they have to be stopped here.
  for (engine::Sequence& dot : sequence) dot.Kill(true);
  SetActive(jumpingDotsPanel, false);
  // The member is emptied before the call, so a continuation that starts typing again can store a
  // new one without losing it, and a second call here runs nothing. Nothing of the bubble is
  // touched after the call.
  if (std::function<void()> after = std::exchange(afterAction, nullptr)) after();
}

// Plays two animations with separate delays: the fade of the CanvasGroup, and a slide that begins
// after the layout has placed the bubble. Without a CanvasGroup neither runs and the result is 0,
// so the caller has nothing to wait for.
float ChatSMSView::FadeInBubble(RectTransform& container) {
  auto* group = GetObject().GetComponent<engine::ui::CanvasGroup>();
  if (!group) return 0;
  // Set at once, since the fade starts only after its delay and the bubble would be visible until
  // then.
  group->alpha = 0;
  const float fade = std::max(0.0f, Config::GetFloat("chatMode-bubbleFadeIn"));
  engine::Tween::To(
      GetObject(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1, fade)
      .SetDelay(kFadeDelay);
  // Held as a reference, not captured, because both the delayed slide and OnDestroy need the
  // container and it may be gone by then.
  tmpContainer = &container;
  Invoke("Later1", kSlideDelay, [this] {
    RectTransform* content = tmpContainer.Get();
    auto* layout = content ? content->GetObject().GetComponent<engine::ui::VerticalLayoutGroup>() : nullptr;
    if (layout) {
      // The rebuild gives the bubble its final place, which is read as home below. Only then is
      // the layout switched off, as it would otherwise be free to overwrite the position during
      // the slide.
      layout->Rebuild();
      layout->SetEnabled(false);
    }
    // Set only when a layout was really switched off, so that OnDestroy knows whether there is one
    // to switch on.
    sliding_ = layout != nullptr;
    RectTransform& rect = RectTransform::Of(GetObject());
    const engine::Vec2 home = rect.anchoredPosition;
    // The bubble starts 1000 units below its place: with a home y of -240 it starts at -1240 and
    // moves up to -240.
    rect.anchoredPosition.y = home.y - kSlideDistance;
    engine::Tween::To(
        GetObject(), [&rect] { return rect.anchoredPosition; }, [&rect](engine::Vec2 p) { rect.anchoredPosition = p; },
        home, kSlideTime)
        .OnComplete([this, layout = engine::Ref<engine::ui::VerticalLayoutGroup>(layout)] {
          sliding_ = false;
          if (engine::ui::VerticalLayoutGroup* l = layout.Get()) l->SetEnabled(true);
        });
  });
  // The slide ends 0.1 + 0.3 = 0.4 s after the call, which is also the least time returned. A fade
  // of 0.25 gives 0.4, a fade of 1 gives 1.
  return std::max(kMinShowTime, fade);
}

// The purchase happens on a later click that brings no arguments, so its values have to wait in
// the bubble.
void ChatSMSView::StoreMedia(const std::string& url, const std::string& token, int price, int chapterId) {
  urlToActivate = url;
  _collectionToken = token;
  _collectionCost = price;
  _chapterId = chapterId;
}

void ChatSMSView::ShowLock(int price) {
  if (engine::ui::Text* label = txtUnlock.Get()) label->text = std::to_string(price);
  SetActive(unlockMessage, true);
}

void ChatSMSView::SetCollectionImage(const std::string& url, const std::string& token, int price, int chapterId) {
  mediaTypeImage = true;
  StoreMedia(url, token, price, chapterId);
  if (price <= 0) {
    isImageUnlocked = true;
    _UnlockMedia();
    return;
  }
  ShowLock(price);
  // The picture shows under its lock.
  _SetImageUrl(urlToActivate);
}

void ChatSMSView::SetCollectionVideo(const std::string& url, const std::string& token, int price, int chapterId) {
  // Set before LockOrUnlock, since a free video goes on to _UnlockMedia, which picks its loader by
  // this flag.
  mediaTypeVideo = true;
  StoreMedia(url, token, price, chapterId);
  LockOrUnlock(VideoObject(), price);
}

void ChatSMSView::SetCollectionSound(const std::string& url, const std::string& token, int price, int chapterId) {
  mediaTypeSound = true;
  StoreMedia(url, token, price, chapterId);
  LockOrUnlock(playPanel, price);
}

void ChatSMSView::LockOrUnlock(const engine::Ref<engine::Object>& player, int price) {
  if (price <= 0) {
    _UnlockMedia();
    return;
  }
  SetActive(player, false);
  ShowLock(price);
  if (engine::ui::Image* icon = imgIcon.Get()) icon->sprite = pixelizedImage;
}

// The one lock serves pictures, videos and sounds, so despite its name isImageUnlocked is set for
// whichever was bought, and later clicks then do nothing.
void ChatSMSView::OnImageClicked() {
  if (isImageUnlocked || !wrapper) return;
  // Free media unlock by themselves; there is nothing to buy.
  if (_collectionCost <= 0) return;
  wrapper->UnlockFenkaCollectionsImage(_collectionToken, _collectionCost, _chapterId,
                                       engine::BindToOwner(*this, [this](const std::string& file) {
                                         isImageUnlocked = true;
                                         // A reply may name another file to show; an empty name
                                         // keeps the url stored earlier.
                                         if (!file.empty()) urlToActivate = file;
                                         _UnlockMedia();
                                       }));
}

// Hides the lock at once and leaves the loading to the queue. The loader reads urlToActivate when
// it runs, not when it is queued, so it uses the value current at that time. With no media kind
// set, nothing is queued.
void ChatSMSView::_UnlockMedia() {
  SetActive(unlockMessage, false);
  // Through the root's queue: a reply may land inside another callback, the loader runs at the root's next step.
  std::function<void()> loader;
  if (mediaTypeVideo)
    loader = [this] { _SetVideoUrl(urlToActivate, true); };
  else if (mediaTypeImage)
    loader = [this] { _SetImageUrl(urlToActivate); };
  else if (mediaTypeSound)
    loader = [this] { _SetSoundUrl(urlToActivate); };
  if (loader) GameManager::ExecuteOnMainThread.push_back(engine::BindToOwner(*this, std::move(loader)));
}

// A priced picture passes here twice, first under its lock and again after the purchase.
void ChatSMSView::_SetImageUrl(const std::string& url) {
  const std::string key = Utils::UrlAsKey(url);
  AssetCache::Instance().EnqueueOneResAndWait(key, url, engine::BindToOwner(*this, [this, key](bool ok) {
                                                if (!ok) return;
                                                // The previous picture goes back before the next is
                                                // taken, so the bubble holds one at a time. After a
                                                // failed download this is not reached and the old
                                                // picture stays.
                                                AssetCache::GiveBack(cachedIcon_);
                                                cachedIcon_ = AssetCache::Instance().LoadSprite(key);
                                                SetIcon(cachedIcon_);
                                              }));
}

void ChatSMSView::_SetVideoUrl(const std::string& url, bool autoPlay) {
  engine::media::VideoPlayer* player = video.Get();
  if (!player) return;
  // The loader passes urlToActivate itself as url; assigning a string to itself leaves it
  // unchanged.
  urlToActivate = url;
  // LockOrUnlock hid this object if the video had a price.
  player->GetObject().SetActive(true);
  if (engine::ui::Image* icon = imgIcon.Get()) icon->GetObject().SetActive(false);
  // A 1 x 1 target until the video's size is known.
  if (!renderTexture) renderTexture = std::make_shared<engine::gfx::RenderTexture>(1, 1);
  player->targetTexture = renderTexture;
  // Streamed by the player, not through the download cache.
  player->url = url;
  player->Prepare();
  if (engine::ui::RawImage* image = rawImage.Get()) image->texture = renderTexture->GetTexture();
  if (autoPlay) player->Play();
}

// Replaces the 1 x 1 target by one of the video's real size: a 1280 x 720 video gets a texture of
// that size and a ratio of about 1.78. Without a known size the old target stays.
void ChatSMSView::OnVideoPrepared(engine::media::VideoPlayer& player) {
  if (player.Width() <= 0 || player.Height() <= 0) return;
  renderTexture = std::make_shared<engine::gfx::RenderTexture>(player.Width(), player.Height());
  player.targetTexture = renderTexture;
  // The image still holds the old target's texture and has to be pointed at the new one, or it
  // would not show the frames.
  if (engine::ui::RawImage* image = rawImage.Get()) image->texture = renderTexture->GetTexture();
  if (auto* fitter = player.GetObject().GetComponent<engine::ui::AspectRatioFitter>()) {
    fitter->SetAspectRatio(static_cast<float>(player.Width()) / static_cast<float>(player.Height()));
    fitter->Apply();
  }
  player.Play();
}

// Only shows the controls and keeps the url; the sound is requested when the play button is
// pressed.
void ChatSMSView::_SetSoundUrl(const std::string& url) {
  SetActive(playPanel, true);
  SetActive(playButton, true);
  if (engine::ui::Image* icon = imgIcon.Get()) icon->GetObject().SetActive(false);
  urlToActivate = url;
}

void ChatSMSView::OnPlayIconClicked() {
  // The key is captured by value, so the sound played is the one requested, even if urlToActivate
  // changes during the download.
  const std::string key = Utils::UrlAsKey(urlToActivate);
  AssetCache::Instance().EnqueueOneResAndWait(key, urlToActivate, engine::BindToOwner(*this, [key](bool ok) {
                                                if (ok) AudioManager::Instance().PlayAssetCacheSound(key, false);
                                              }));
}

void ChatSMSView::OnClick() {
  engine::media::VideoPlayer* player = video.Get();
  if (!player) return;
  if (player->IsPlaying())
    player->Pause();
  else
    player->Play();
}

} // namespace fk
