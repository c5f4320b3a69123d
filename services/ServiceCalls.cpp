#include "services/ServiceCalls.h"

namespace fk {

void ServiceCalls::Record(std::string_view service, std::string_view name, std::string_view argument) {
  calls_.push_back({std::string(service), std::string(name), std::string(argument)});
}

std::vector<ServiceCall> ServiceCalls::Of(std::string_view service) const {
  std::vector<ServiceCall> of;
  for (const ServiceCall& call : calls_)
    if (call.service == service) of.push_back(call);
  return of;
}

} // namespace fk
