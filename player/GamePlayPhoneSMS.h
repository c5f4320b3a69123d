#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine::gfx {
class Sprite;
}
namespace engine::ui {
class Image;
class RectTransform;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace fk {

class AbsGamePlayScreen;
class BaseGameWrapper;
class SMSView;

// The in-story phone of a message plan: a phone backdrop, the sender's name and face, and a scrolling thread of
// message bubbles that take the place of the screen's speech panels. It appears and disappears at once; the thread
// survives a hiding and is cleared at the next entry into message mode.
class GamePlayPhoneSMS : public engine::Component {
public:
  engine::Ref<engine::ui::RectTransform> container;
  engine::Ref<engine::ui::VerticalLayoutGroup> containerLayout;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::Image> imgPhoneBack;
  engine::Ref<engine::ui::Text> npcName;
  engine::Ref<engine::ui::Image> npcIcon;
  engine::Ref<engine::ui::Text> headerText;
  std::shared_ptr<engine::gfx::Sprite> iconCallerFace;
  bool hidden = true;
  BaseGameWrapper* wrapper = nullptr;
  engine::Ref<AbsGamePlayScreen> gamePlayScreen;

  static constexpr const char* kBackdrop = "GamePlay/phone-whiter-room";

  static GamePlayPhoneSMS& Create(engine::Scene& scene, engine::Object& parent);
  void CustomInit(BaseGameWrapper* engine, AbsGamePlayScreen* screen);
  void ClearMessagesContainer();
  void ShowPhoneInAnim(int npcId, bool isRoom);
  void SetCallerFace(const std::string& url);
  // Each adds one bubble at the routine's first resumption.
  void SetupNPC(const std::string& header, const std::string& text);
  void SetupMe(const std::string& header, const std::string& text);
  void OnPostAnswerButton(const std::string& name, const std::string& answerText);
  void HidePhoneOutAnim();
  void CustomDone();
  void OnBackArrowClickEvent();
  void OnThreeDotsClickedEvent();

  // The bubbles of the thread, oldest first (for tests and the transcript).
  std::size_t MessageCount() const;
  const SMSView* Message(std::size_t index) const;

protected:
  void OnCreated() override;
  void OnDestroy() override;

private:
  SMSView& AddBubble(bool incoming, const std::string& text);
  void JumpToEnd();
  void RecalcLayout();
  static engine::Routine AddAfterAFrame(GamePlayPhoneSMS* self, bool incoming, std::string header, std::string text);
};

} // namespace fk
