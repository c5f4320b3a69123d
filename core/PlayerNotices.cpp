/*
 * Provides the fallback used while nothing is installed: dialogs and the network banner leave a
 * warning in the log, and the other calls do nothing.
 */
#include "core/PlayerNotices.h"

#include "engine/Log.h"

namespace fk {

namespace {

class Unwired final : public PlayerNotices {
public:
  void ShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)>, bool,
                       const std::string&, const std::string&) override {
    engine::Log::Warning("@@@ no screens installed: dialog \"" + title + "\" / \"" + msg + "\" dropped");
  }
  void ShowDialogOK(const std::string& title, const std::string& msg, std::function<void(int)>) override {
    engine::Log::Warning("@@@ no screens installed: dialog \"" + title + "\" / \"" + msg + "\" dropped");
  }
  // False even right after a dialog was dropped, so a caller that checks before showing sends its
  // notice again, and each repeat is logged.
  bool IsShowing(const std::string&) const override { return false; }
  void HideLoading() override {}
  void ShowErrorNetwork() override { engine::Log::Warning("@@@ no screens installed: network banner dropped"); }
  void ShowException(const std::exception&, const std::string&) override {}
};

} // namespace

PlayerNotices& PlayerNotices::Fallback() {
  static Unwired unwired;
  return unwired;
}

} // namespace fk
