#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Singleton.h"

namespace fk {

// Base of every screen: the navigation service shows, pauses, resumes and
// closes it. Screens start hidden. This is the least the application root
// needs; transitions, bars and modals come with the screen framework.
class CustomCanvasSceneObject : public engine::Component {
public:
  virtual void OnScreenInit(const std::vector<std::string>& parameters);
  virtual void OnScreenPause();
  virtual void OnScreenResume();
  virtual void OnScreenClose();
  void EnableDisableObject(bool value) { GetObject().SetActive(value); }

  // The screen class's name, as the transcript shows it.
  virtual std::string ScreenName() const;

protected:
  void OnCreated() override { GetObject().SetActive(false); }
};

// A screen class with one object in the scene: the first object created
// registers as the class's Instance (a later copy destroys itself).
template <class T, engine::SingletonRule Rule = engine::SingletonRule::FirstWins>
using Screen = engine::SceneSingleton<T, Rule, CustomCanvasSceneObject>;

} // namespace fk
