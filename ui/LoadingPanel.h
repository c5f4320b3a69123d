#pragma once

#include "engine/Singleton.h"

namespace fk {

// The loading panel: spinner, splash background and input blocker. This first
// form keeps the three flags; the widgets come with the screen framework.
class LoadingPanel : public engine::SceneSingleton<LoadingPanel> {
public:
  void ShowLoading(bool value, bool showSplash, bool shouldUIBlock) {
    isLoading = value;
    splashShown = showSplash;
    blocking = shouldUIBlock;
  }

  // The transient network-error banner; the pipeline shows it when a request is abandoned.
  void ShowErrorNetwork();

  bool isLoading = false;
  bool splashShown = false;
  bool blocking = false;
  int errorNetworkShown = 0;
};

} // namespace fk
