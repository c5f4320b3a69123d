#include "ui/LoadingPanel.h"

#include "engine/Log.h"

namespace fk {

void LoadingPanel::ShowErrorNetwork() {
  ++errorNetworkShown;
  engine::Log::Info("@@@ network problem banner");
}

} // namespace fk
