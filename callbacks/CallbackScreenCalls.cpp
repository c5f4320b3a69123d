/*
 * Builds one line for each pop-up call, such as "ParticleAnimation.Init pic", logs it and appends
 * it to the list that tests read.
 */
#include "callbacks/CallbackScreenCalls.h"

#include "engine/Log.h"

namespace fk {

void CallbackScreenCalls::Record(std::string_view screen, std::string_view call, std::string_view entry) {
  std::string line = std::string(screen) + "." + std::string(call);
  if (!entry.empty()) line += " " + std::string(entry);
  engine::Log::Info("callback screen: " + line);
  calls_.push_back(std::move(line));
}

} // namespace fk
