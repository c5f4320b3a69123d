#pragma once

#include <functional>
#include <string>

namespace fk {

// One batch of downloads of the asset cache and the callbacks waiting for it.
struct ActionSet {
  // Called once, after the batch's last download: true when none failed.
  std::function<void(bool)> finishEvent;
  // After each stored download: its URL, the downloads ended and the downloads started. May be empty.
  std::function<void(const std::string& url, int done, int total)> progressEvent;
  int count = 0;       // downloads still running
  int progressCnt = 0; // downloads ended, successful or not
  int allCnt = 0;      // downloads started
  int errorCount = 0;  // downloads failed

  void Consume() {
    --count;
    ++progressCnt;
  }
};

} // namespace fk
