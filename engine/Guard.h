#pragma once

#include <exception>
#include <string_view>

#include "engine/Log.h"

namespace engine {

void LogException(std::string_view where, std::exception_ptr error);

// Runs one entry from the engine into game code: an exception is logged and
// swallowed so the frame goes on. Returns false when fn threw.
template <class F> bool Guarded(std::string_view where, F&& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    LogException(where, std::current_exception());
    return false;
  }
}

} // namespace engine
