#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Vector.h"

namespace engine::gfx {
struct Sprite;
}
namespace engine::ui {
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace fk {

class AbsGamePlayScreen;
class BaseGameWrapper;
class ChatSMSView;
class GamePlayScreenState;

// The conversation of the chat play screen: a vertical, scrolling list of bubbles, one per story line or media
// event, each made from one of six templates (incoming, outgoing, narrative, picture, video, sound). Only the newest
// 100 bubbles stay active; older ones are switched off, not destroyed, until the list is cleared.
class ChatPlayPhoneSMS : public engine::Component {
public:
  static constexpr int kMaxActiveBubbles = 100;

  engine::Ref<engine::ui::RectTransform> container;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::Object> incomingSMSView, outcomingSMSView, narrativeSMSView, MMSView, MMSVideoView, soundSMSView;
  engine::Ref<engine::ui::Image> imgPhoneBack;
  engine::Ref<engine::ui::Text> headerText;
  engine::Vec3 hiddenLoc{0, -2000, 0};
  engine::Vec3 hiddenScale{0.5f, 0.5f, 0.5f};
  BaseGameWrapper* wrapper = nullptr;
  engine::Ref<AbsGamePlayScreen> gamePlayScreen;

  // The list, its scroll view and its six templates under parent (the templates hidden); the component's own
  // object starts hidden.
  static ChatPlayPhoneSMS& Create(engine::Scene& scene, engine::Object& parent);

  void CustomInit(BaseGameWrapper* engine, AbsGamePlayScreen* screen);
  // Each adds one bubble and returns the seconds until the step counts as shown (0 in fast playback).
  float SetupNPC(const GamePlayScreenState& state, bool overrideBackgroundBubble,
                 std::shared_ptr<engine::gfx::Sprite> face);
  float SetupMe(const std::string& header, const std::string& text, bool overrideBackgroundBubble,
                bool fastPlayBackMode);
  void OnPostAnswerButton(const std::string& name, const std::string& answerText, bool overrideBackgroundBubble,
                          bool fastPlayBackMode);
  float SetupNarrative(const std::string& header, const std::string& text, bool fastPlayBackMode);
  float SetupCollectionImageEvent(const std::string& url, const std::string& token, int price, bool fastPlayBackMode,
                                  int chapterId);
  float SetupCollectionVideoEvent(const std::string& url, const std::string& token, int price, bool fastPlayBackMode,
                                  int chapterId);
  float SetupCollectionSoundEvent(const std::string& url, const std::string& token, int price, bool fastPlayBackMode,
                                  int chapterId);
  // To the end of the conversation after a replay.
  void ScrollDownAll();
  // Every bubble destroyed.
  void ClearMessagesContainer();

  // The price lock of the newest media bubble still locked, or null.
  engine::Object* NewestLock() const;
  // Bubbles in the list, and those of them active.
  int BubbleCount() const;
  int ActiveBubbleCount() const;

private:
  using MediaSetter = void (ChatSMSView::*)(const std::string&, const std::string&, int, int);

  // Keeps the newest bubbles active, room made for the one about to come.
  void disableBubblesAboveLimit();
  // A new bubble from the template, last in the container; null without a template or a container.
  ChatSMSView* MakeBubble(const engine::Ref<engine::Object>& templ);
  // An outgoing or narrative bubble.
  float SetupLine(const engine::Ref<engine::Object>& templ, const char* logPrefix, const std::string& header,
                  const std::string& text, bool overrideBackgroundBubble, bool fastPlayBackMode);
  float SetupMedia(const engine::Ref<engine::Object>& templ, MediaSetter setter, const std::string& url,
                   const std::string& token, int price, bool fastPlayBackMode, int chapterId);
  void RecalcScrollbar();
  void RecalcScrollbarSmooth();
  void ForceScrollBarToRecalc();
};

} // namespace fk
