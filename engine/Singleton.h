#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"

namespace engine {

// Which of several scene objects of one class holds the static instance.
enum class SingletonRule {
  FirstWins,  // a later one destroys its own object at once
  LatestWins, // each new one takes over
};

// A component of the scene that registers itself as its class's instance when
// it is created. `Base` is Component or a class derived from it.
template <class T, SingletonRule Rule = SingletonRule::FirstWins, class Base = Component>
class SceneSingleton : public Base {
public:
  static T* Instance() { return instance_.Get(); }

protected:
  void OnCreated() override {
    if (Rule == SingletonRule::FirstWins && instance_.IsAlive()) {
      this->GetScene().Destroy(this->GetObject());
      return;
    }
    instance_ = Ref<T>(static_cast<T*>(this), this->GetLifeToken());
    Base::OnCreated();
  }

private:
  static inline Ref<T> instance_;
};

// A service created on first use of Instance(): a persistent root object named
// "_ClassName" that survives scene loads, holding the one T.
//   class AssetCache : public engine::PersistentSingleton<AssetCache> { ... };
template <class T, class Base = Component>
class PersistentSingleton : public SceneSingleton<T, SingletonRule::FirstWins, Base> {
  using Registered = SceneSingleton<T, SingletonRule::FirstWins, Base>;

public:
  static T& Instance() {
    if (T* existing = Registered::Instance()) return *existing;
    Object& object = Scene::Current().CreateObject("_" + TypeName<T>());
    object.DontDestroyOnLoad();
    return object.AddComponent<T>();
  }
  static bool HasInstance() { return Registered::Instance() != nullptr; }
};

} // namespace engine
