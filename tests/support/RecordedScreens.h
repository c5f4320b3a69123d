#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/PlayerNotices.h"
#include "core/ScreenRequests.h"

namespace test {

// The screens' side of the core, for tests of a layer below the screens: every
// request and notice is recorded as one line, and the last dialog's handler is
// kept so that a test can answer it. Installed for the double's lifetime.
class RecordedScreens final : public fk::ScreenRequests, public fk::PlayerNotices {
public:
  RecordedScreens() : requests_(*this), notices_(*this) {}

  void ShowSplash(bool asOnlyScreen) override { calls.push_back(asOnlyScreen ? "splash only" : "splash pushed"); }
  void CancelBootSteps() override { calls.push_back("boot steps cancelled"); }
  void ShowHome() override { calls.push_back("home"); }
  void AddCallbackList(const std::vector<fk::Callback>& list) override {
    callbacks.insert(callbacks.end(), list.begin(), list.end());
    ++callbackLists;
  }

  void ShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                       bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton) override {
    calls.push_back("dialog \"" + title + "\" \"" + msg + "\"" + (isNoButtonActive ? " with no" : "") + " [" +
                    sNoButton + "|" + sYesButton + "]");
    answer = std::move(optionEvent);
    showing = msg;
  }
  void ShowDialogOK(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent) override {
    calls.push_back("ok dialog \"" + title + "\" \"" + msg + "\"");
    answer = std::move(optionEvent);
    showing = msg;
  }
  bool IsShowing(const std::string& msg) const override { return showing && *showing == msg; }
  void HideLoading() override { calls.push_back("loading hidden"); }
  void ShowErrorNetwork() override { ++networkBanners; }
  void ShowException(const std::exception& failure, const std::string& where) override {
    calls.push_back(std::string("exception ") + failure.what() + " at " + where);
  }

  // Answers the last dialog (1 yes or OK, 0 no); a dialog answers once.
  void Answer(int button) {
    showing.reset();
    auto handler = std::move(answer);
    answer = nullptr;
    if (handler) handler(button);
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  std::vector<fk::Callback> callbacks;
  int callbackLists = 0;
  int networkBanners = 0;
  std::function<void(int)> answer;
  std::optional<std::string> showing; // the dialog shown and not answered

private:
  fk::ScreenRequests::Scoped requests_;
  fk::PlayerNotices::Scoped notices_;
};

} // namespace test
