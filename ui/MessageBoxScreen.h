#pragma once

#include <functional>
#include <string>

#include "engine/Singleton.h"

namespace fk {

// The app-wide OK and yes/no dialog; the handler receives 1 for OK or yes and
// 0 for no. This first form keeps what the dialog shows and answers through
// YesClickEvent/NoClickEvent; its widgets and tweens come with the screen
// framework.
class MessageBoxScreen : public engine::SceneSingleton<MessageBoxScreen, engine::SingletonRule::LatestWins> {
public:
  static constexpr int DIALOG_OK = 1;
  static constexpr int DIALOG_YES = 1;
  static constexpr int DIALOG_NO = 0;

  // A caption of exactly "-" stands for the text of "NO" or "YES".
  static void ShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                              bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton);

  void YesClickEvent();
  void NoClickEvent();
  bool PopupState() const { return shown; }

  bool shown = false;
  std::string txtTitle;
  std::string txtMessage;
  std::string txtYes;
  std::string txtNo;
  bool noButtonActive = false;

private:
  void Answer(int option);
  std::function<void(int)> optionEvent;
};

} // namespace fk
