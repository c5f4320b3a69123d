#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::gfx {
class RenderTexture;
}
namespace engine::media {
class VideoPlayer;
}
namespace engine::ui {
class Image;
class RawImage;
class RectTransform;
} // namespace engine::ui

namespace fk {

class BaseGameWrapper;

// One bubble of the chat conversation: a line of text with its header, typing dots before an incoming line, and for
// media a picture, a video or a sound button, behind a price lock while the media is for sale.
class ChatSMSView : public engine::Component {
public:
  // Typing dots: one cycle of a dot and the heights it moves between.
  static constexpr float kDotDown = -54, kDotUp = -25;
  static constexpr float kDotMove = 0.4f, kDotStagger = 0.1f, kDotRest = 0.3f;
  // A new bubble: when its fade starts, when and how far its slide starts, and how long the slide takes.
  static constexpr float kFadeDelay = 0.3f, kSlideDelay = 0.1f, kSlideDistance = 1000, kSlideTime = 0.3f;
  static constexpr float kMinShowTime = 0.4f;

  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Text> text2; // a rich-text label; used when the template has no `text`
  engine::Ref<engine::ui::Text> headerText;
  engine::Ref<engine::ui::Image> imgIcon;
  engine::Ref<engine::Object> npcFacePanel;
  engine::Ref<engine::ui::Image> imgBG;
  std::string roundedAll;
  engine::Ref<engine::Object> jumpingDotsPanel;
  std::array<engine::Ref<engine::ui::RectTransform>, 3> dots;
  std::array<engine::Sequence, 3> sequence;
  std::function<void()> afterAction;
  engine::Ref<engine::media::VideoPlayer> video;
  std::shared_ptr<engine::gfx::RenderTexture> renderTexture; // the bubble's own
  engine::Ref<engine::ui::RawImage> rawImage;                // shows the video's frames
  std::string pixelizedImage;
  engine::Ref<engine::Object> unlockMessage;
  engine::Ref<engine::ui::Text> txtUnlock;
  engine::Ref<engine::Object> playPanel, playButton;
  std::string urlToActivate;
  bool mediaTypeImage = false, mediaTypeVideo = false, mediaTypeSound = false;
  std::string _collectionToken;
  int _collectionCost = 0;
  int _chapterId = 0;
  bool isImageUnlocked = false;
  engine::Ref<engine::ui::RectTransform> tmpContainer;
  // The story engine: the game mode and the media purchase. Set by the list.
  BaseGameWrapper* wrapper = nullptr;

  void SetText(const std::string& value);
  void SetHeaderText(const std::string& value);
  void SetHeaderTextColor(engine::Color color);
  void SetEmptyIcon();
  void SetIcon(std::shared_ptr<engine::gfx::Sprite> sprite);
  void SetBackgroundToFullRoundedRect();
  void HideIconForSmsMode();
  // Typing dots for the typing time of `value`, then `after`.
  void SetAsNPCisTyping(const std::string& value, std::function<void()> after);
  static float GetNPCTypingTime(const std::string& value);
  void _setNpcTypingDone();
  // Slides and fades the bubble in; the seconds until it counts as shown.
  float FadeInBubble(engine::ui::RectTransform& container);
  void SetCollectionImage(const std::string& url, const std::string& token, int price, int chapterId);
  void SetCollectionVideo(const std::string& url, const std::string& token, int price, int chapterId);
  void SetCollectionSound(const std::string& url, const std::string& token, int price, int chapterId);

  // Bound to the bubble's controls: the lock buys, the play button plays, the video pauses or plays.
  void OnImageClicked();
  void OnPlayIconClicked();
  void OnClick();

  void _UnlockMedia();
  void _SetImageUrl(const std::string& url);
  void _SetVideoUrl(const std::string& url, bool autoPlay);
  void _SetSoundUrl(const std::string& url);

  // The label the text goes to (`text`, else `text2`); null when there is none.
  engine::ui::Text* Label() const;
  bool IsTyping() const { return typing_; }

protected:
  std::unique_ptr<Component> Clone() const override;
  void RemapRefs(const engine::RefRemap& remap) override;
  void Awake() override;
  void OnDestroy() override;

private:
  void StoreMedia(const std::string& url, const std::string& token, int price, int chapterId);
  void ShowLock(int price);
  // A free video or sound unlocks at once; a priced one hides its player and shows the placeholder under the lock.
  void LockOrUnlock(const engine::Ref<engine::Object>& player, int price);
  engine::Ref<engine::Object> VideoObject() const;
  void OnVideoPrepared(engine::media::VideoPlayer& player);
  // Keeps the label as tall as its text at its width.
  void FitLabel();

  std::shared_ptr<engine::gfx::Sprite> cachedIcon_; // a picture of the download cache, given back with the bubble
  bool typing_ = false;
  bool sliding_ = false; // the container's layout is off for this bubble's slide
};

} // namespace fk
