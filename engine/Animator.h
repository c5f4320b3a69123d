#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

// An animation controller's parameters, by name, with nothing animated: the
// game sets and reads them, and code that draws reads them back (a banner shown
// while "showBanner" holds). Its enabled flag is the component's own. A name
// never set reads false; values stay while the component is disabled, and a
// copy made by Scene::Instantiate has the original's values.
class Animator : public Component {
public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
  std::map<std::string, bool, std::less<>> bools_;
};

} // namespace engine
