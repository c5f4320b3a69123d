#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "story/AbsGamePlayScreen.h"

namespace fk {

class AbsGameSceneView;

// The chat play screen, opened by the play host for chapters of mode "sms" or "chat". It is not built yet: opening
// it says so in the log and plays nothing.
class ChatPlayScreen : public AbsGamePlayScreen {
public:
  void OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView& stage);
  void OnScreenPause() {}
  void OnScreenResume() {}
  void OnScreenClose() {}
  void EnableDisableObject(bool value) { GetObject().SetActive(value); }

  void OnAnswerButton(int) override {}
  void OnAnswerButton(int, bool, bool) override {}
  void GoWithAutoPlay(const std::string&) override {}
  void SetAllowClicksTrue() override {}

protected:
  void OnCreated() override { GetObject().SetActive(false); }
};

} // namespace fk
