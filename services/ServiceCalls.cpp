/*
 * Keeps one growing log of service calls, shared by the managers and emptied by Clear, with
 * helpers that turn arguments into text.
 */
#include "services/ServiceCalls.h"

#include <charconv>

namespace fk {

void ServiceCalls::Record(std::string_view service, std::string_view name, std::string_view argument) {
  // Copies the views into strings, so an entry outlives the caller's buffers.
  calls_.push_back({std::string(service), std::string(name), std::string(argument)});
}

std::string ServiceCalls::Arguments(std::initializer_list<std::string_view> values) {
  std::string text;
  for (const std::string_view* value = values.begin(); value != values.end(); ++value) {
    // Empty values keep their place: "a", "" and "c" give "a||c".
    if (value != values.begin()) text += '|';
    text += *value;
  }
  return text;
}

std::string ServiceCalls::Number(float value) {
  char buffer[32];
  // to_chars writes no terminating zero; result.ptr marks the end of the text.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::vector<ServiceCall> ServiceCalls::Of(std::string_view service) const {
  std::vector<ServiceCall> of;
  for (const ServiceCall& call : calls_)
    if (call.service == service) of.push_back(call);
  return of;
}

} // namespace fk
