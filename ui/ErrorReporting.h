#pragma once

#include <string>

#include "core/api/CSRequestHelper.h"
#include "engine/http/HttpClient.h"

namespace fk {

// The body of one error report.
struct ErrorReport {
  std::string message;
  template <class V> void Fields(V& v) { v("message", message); }
};

// Client-side failures as plain-text reports, posted to the reporting endpoint
// directly (not through the request pipeline: no retry, no fallback). Reports
// never carry the auth token or the device id.
class ErrorReporting {
public:
  static constexpr const char* NEW_LINE = "\n";

  // Completes the report text (app, device, build, user id) and posts it.
  static void Send(const std::string& msg);
  // The HTTP failure text of a request; stringData null means no reply body.
  static void Send(const CSRequestHelper& currentRequest, long long nStatusCode, const std::string& errorType,
                   const std::string* stringData);
  // The same, from the HTTP client's outcome (null: no reply at all).
  static void Send(const CSRequestHelper& currentRequest, const engine::http::Response* response,
                   std::string errorType);

  static std::string BuildReportText(const std::string& msg);
  static std::string BuildHttpFailureText(const CSRequestHelper& currentRequest, long long nStatusCode,
                                          const std::string& errorType, const std::string* stringData);
};

} // namespace fk
