#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Singleton.h"

namespace fk {

// One call a platform service was asked: the service's class, the operation and its argument as text (empty when it
// takes none).
struct ServiceCall {
  std::string service;
  std::string name;
  std::string argument;

  bool operator==(const ServiceCall&) const = default;
};

// What the platform services were asked, in order across all of them, so a test can check which SDK was started or
// told what, and when. The services stand in for their SDKs: nothing is sent anywhere.
class ServiceCalls : public engine::PersistentSingleton<ServiceCalls> {
public:
  void Record(std::string_view service, std::string_view name, std::string_view argument = {});

  // An argument text of several values: "a|b|c".
  static std::string Arguments(std::initializer_list<std::string_view> values);
  // A number as an argument: the shortest text that reads back as the same float ("0", "2.5").
  static std::string Number(float value);

  const std::vector<ServiceCall>& All() const { return calls_; }
  // The calls of one service, in order.
  std::vector<ServiceCall> Of(std::string_view service) const;
  void Clear() { calls_.clear(); }

private:
  std::vector<ServiceCall> calls_;
};

} // namespace fk
