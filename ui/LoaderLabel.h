#pragma once

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

namespace fk {

// A small loading overlay. The first one keeps the instance; it starts hidden.
class LoaderLabel : public engine::SceneSingleton<LoaderLabel> {
public:
  static constexpr int kSortingOrder = 140;

  // The label's object "LoaderLabel" under `parent` (null: a root).
  static LoaderLabel& Create(engine::Scene& scene, engine::Object* parent);

  void EnableDisableObject(bool value);

protected:
  void OnCreated() override;
};

} // namespace fk
