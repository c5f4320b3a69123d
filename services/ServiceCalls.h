#pragma once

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

  const std::vector<ServiceCall>& All() const { return calls_; }
  // The calls of one service, in order.
  std::vector<ServiceCall> Of(std::string_view service) const;
  void Clear() { calls_.clear(); }

private:
  std::vector<ServiceCall> calls_;
};

} // namespace fk
