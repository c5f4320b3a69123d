#include "ui/Utils.h"

#include "engine/App.h"

namespace fk {

bool Utils::IsNotchExists() {
  engine::Device& device = engine::App::Get().GetDevice();
  if (device.Model().find("iPhone") == std::string::npos || device.ScreenHeight() == 0) return false;
  float ratio = static_cast<float>(device.ScreenWidth()) / static_cast<float>(device.ScreenHeight());
  return ratio >= 2.1f && ratio <= 2.2f;
}

} // namespace fk
