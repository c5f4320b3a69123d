#pragma once

#include <exception>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

namespace engine::ui {
class Text;
}

namespace fk {

// An information overlay. The latest one holds the instance; it starts hidden.
// Its messages are not shown: callers report through it and nothing appears.
class InfoPanel : public engine::SceneSingleton<InfoPanel, engine::SingletonRule::LatestWins> {
public:
  static constexpr int kSortingOrder = 140;

  // The panel's object "InfoPanel" under `parent` (null: a root).
  static InfoPanel& Create(engine::Scene& scene, engine::Object* parent);

  void EnableDisableObject(bool value);
  void ShowMessage(const std::string&) {}
  void ShowException(const std::exception&, const std::string& /*apiUrl*/) {}

  engine::Ref<engine::ui::Text> text;

protected:
  void OnCreated() override;
};

} // namespace fk
