#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Community tab: while the server keeps the community area locked, its locked panel and nothing else.
class CommunityScreen : public Screen<CommunityScreen> {
public:
  engine::Ref<engine::Object> contentParent;
  engine::Ref<engine::Object> lockedPanelTemplate;

  void OnScreenInit(const std::vector<std::string>& parameters) override;
  void OnScreenResume() override;
  // The locked panel from the cached start-up payload, made once: an unlocked area, or a panel already there,
  // changes nothing.
  void LoadScreen();

protected:
  void OnCreated() override;
};

} // namespace fk
