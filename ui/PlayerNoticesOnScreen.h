#pragma once

#include "core/PlayerNotices.h"

namespace fk {

// The core's notices on the shared screens: the message box, the loading
// panel and the info panel of the current scene (a missing one shows nothing).
class PlayerNoticesOnScreen final : public PlayerNotices {
public:
  void ShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                       bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton) override;
  void ShowDialogOK(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent) override;
  bool IsShowing(const std::string& msg) const override;
  void HideLoading() override;
  void ShowErrorNetwork() override;
  void ShowException(const std::exception& failure, const std::string& where) override;
};

} // namespace fk
