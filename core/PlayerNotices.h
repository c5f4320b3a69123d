#pragma once

#include <exception>
#include <functional>
#include <string>

#include "engine/Installable.h"

namespace fk {

// What the core shows the player without owning a screen: the shared dialog,
// the loading panel's network-error banner, the download failure panel. The
// screen framework implements it and the program installs it; until then
// each notice is logged and dropped (a dialog then never answers).
class PlayerNotices : public engine::Installable<PlayerNotices> {
public:
  // What a dialog's handler is given.
  static constexpr int DIALOG_OK = 1;
  static constexpr int DIALOG_YES = 1;
  static constexpr int DIALOG_NO = 0;

  virtual ~PlayerNotices() = default;

  // The shared yes/no dialog; a caption of exactly "-" stands for the text of "NO" or "YES".
  virtual void ShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                               bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton) = 0;
  // The shared dialog with one "OK" button; it answers DIALOG_OK.
  virtual void ShowDialogOK(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent) = 0;
  // Whether the shared dialog shows this message now (a notice repeated while it shows is not shown again).
  virtual bool IsShowing(const std::string& msg) const = 0;
  // Hides the loading panel, its splash background and its input blocker.
  virtual void HideLoading() = 0;
  // The transient network-error banner: a request gave up.
  virtual void ShowErrorNetwork() = 0;
  // A failure storing a downloaded file.
  virtual void ShowException(const std::exception& failure, const std::string& where) = 0;

  static PlayerNotices& Fallback();
};

} // namespace fk
