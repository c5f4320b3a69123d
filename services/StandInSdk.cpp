#include "services/StandInSdk.h"

#include <stdexcept>

#include "engine/Log.h"

namespace fk {

// Called("LoginWithReadPerm", {"true"}) from a service named FBManager logs "service:
// FBManager.LoginWithReadPerm(true)".
void StandInSdk::Called(std::string_view operation, std::initializer_list<std::string_view> arguments) const {
  std::string line = "service: " + service_ + "." + std::string(operation) + "(";
  bool first = true;
  for (std::string_view argument : arguments) {
    if (!first) line += ", ";
    line += argument;
    first = false;
  }
  engine::Log::Info(line + ")");
  // Tested after the logging, so a call that fails still leaves its line.
  if (throwOn.contains(operation))
    throw std::runtime_error(service_ + "." + std::string(operation) + " failed (stand-in)");
}

void StandInSdk::Delivers(std::string_view what) const {
  engine::Log::Info("service: " + service_ + " " + std::string(what));
}

} // namespace fk
