#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/PlayScreenBase.h"

namespace engine::gfx {
struct Sprite;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui
namespace engine::world {
class ParticleSystem;
}

namespace fk {

class ChatPlayPhoneSMS;

// The chat play screen: a chapter of mode "sms" or "chat" played as a phone conversation over the stage. Each step
// goes into the conversation list: an incoming line after typing dots, a narrative line, the player's line written
// into a fake input and sent on a tap, a media bubble, answers sliding up from the bottom, or a text input.
// Incoming and narrative lines advance by themselves after their reading time; a replayed history (fast playback)
// runs at once.
class ChatPlayScreen : public PlayScreenBase {
public:
  bool wasWaitingForThePurchase = false;
  int wasWaitingChoice = 0;
  std::shared_ptr<engine::gfx::Sprite> npcSmsFaceImage;
  float answersPanelRectStartY = 0;
  bool answersPanelStartRecorded = false;

  // The layout (built in code; names in player/README.md).
  engine::Ref<ChatPlayPhoneSMS> chatPlayPhoneSMS;
  engine::Ref<engine::Object> fakeInputPanel;
  engine::Ref<engine::ui::Text> fakeInputText;
  engine::Ref<engine::ui::RectTransform> answersPanelRect, answersContainer;
  engine::Ref<engine::world::ParticleSystem> heartAnimation;
  engine::Ref<engine::Object> topBarNpcFacePanel;
  engine::Ref<engine::ui::Image> topBarNpcFace;
  engine::Ref<engine::ui::Text> topBarNpcName;
  engine::Ref<engine::ui::RectTransform> popupMenuRect;

  // Builds the layout under `parent` (the play host) and returns the hidden screen.
  static ChatPlayScreen& Create(engine::Scene& scene, engine::Object& parent);

  // [0] the game, match or event id, [1] the game title, [2] the chapter id, [3] the chapter title text.
  void OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage) override;
  void OnScreenResume() override;
  void OnScreenClose() override;
  // The partner's name at once and face once downloaded, on the top bar and on the incoming bubbles.
  void SetTopBarNpcNameAndThumb(const std::string& name, const std::string& faceUrl);

  // ---- the play screen's operations (the answer algorithm is the base's, with the chat's echo) ----
  using AbsGamePlayScreen::OnAnswerButton;
  void GoWithAutoPlay(const std::string& textToRead) override;

  // ---- the layout's handlers ----
  void OnTapAnywhere() override;
  void ProcessAutoPlayIfEnabled();
  void ShowPopupMenu();
  void HidePopupMenu();
  void OnShareClick();
  void OnViewProfileButtonClickEvent();
  void BackEvent();
  void onMeBubbleClicked() { OnTapAnywhere(); }

  // What the screen shows, for the transcript and tests.
  bool IsFakeInputShown() const;
  bool IsPopupMenuShown() const;

  // The step goes on by itself once shown (an incoming or narrative line without media, or nothing to answer).
  bool AdvancesByItself() const;
  // The reading time before an automatic advance: 0.5 + 0.5 x characters / 80 seconds.
  static float ReadTime(const std::string& text);

protected:
  void OnCreated() override;
  void EchoAnswer(int n) override;
  // After a purchase, the answer is pressed again when the screen comes back on top.
  void OfferCurrency(const AppData::Product* product, int n) override;
  void HideAllPanels() override;
  void SetupChapterData() override;
  // A replay runs as a loop: a step handed back while the one before is still being shown waits its turn.
  void OnDataParsed(const GamePlayScreenState& state) override;

private:
  void OnLoaded();
  float Anim_ClosePrevItems();
  void ShowElements();
  void Anim_ApplyNewView();
  void Anim_ApplyBubblesShow();
  void ApplyBubblesShowDone();
  void ShowAnswers();
  void ShowExtraEvents();
  void ProcessClick();
  void EnableTapHelper();

  bool inStepLoop_ = false;
  std::deque<GamePlayScreenState> queuedSteps_;
};

} // namespace fk
