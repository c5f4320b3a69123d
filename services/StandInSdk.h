#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace fk {

// What every platform stand-in shares: one log line per call it receives and, when a test asks, a failure in place
// of the call, as a broken SDK would raise it.
class StandInSdk {
public:
  // Operations, by name, that throw std::runtime_error when called.
  std::set<std::string, std::less<>> throwOn;

protected:
  explicit StandInSdk(std::string service) : service_(std::move(service)) {}
  ~StandInSdk() = default;

  // Logs "service: Service.Operation(a, b)", then throws when `operation` is in throwOn. Callers pass no personal
  // field (e-mail, token) here.
  void Called(std::string_view operation, std::initializer_list<std::string_view> arguments = {}) const;
  // Logs "service: Service <what>" for something the stand-in delivers to the game.
  void Delivers(std::string_view what) const;

private:
  std::string service_;
};

} // namespace fk
