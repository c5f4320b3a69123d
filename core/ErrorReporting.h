#pragma once

#include <cstdint>
#include <exception>
#include <optional>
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

  // A reply body quoted in a report keeps at most this many bytes, then kCutMark.
  static constexpr std::size_t kMaxReplyBytes = 16384;
  static constexpr const char* kCutMark = "\u2026 [cut at 16384 bytes]";
  // A reply body cut to that bound, never inside a UTF-8 sequence.
  static std::string CutReply(std::string body);
  // Stands in for the signed-in user's token and device id wherever a report would quote them.
  static constexpr const char* kRedacted = "[redacted]";

  // A failure the story goes on after: "Try/Catch error: " + error, then the message.
  static void SendSoftErrorInfo(const std::string& error, const std::string& message);
  // The story position of a soft error.
  static std::string BuildSoftError_GameInfo(int game_id, int chapter_id, const std::string& chapter_slug,
                                             int sequence_no, int plan_no, int dialog_no);
  // The same from a position record with those six fields (the story engine's).
  template <class Position> static std::string BuildSoftError_GameInfo(const Position& position) {
    return BuildSoftError_GameInfo(position.game_id, position.chapter_id, position.chapter_slug, position.sequence_no,
                                   position.plan_no, position.dialog_no);
  }
  // "Exception: " + its message and a "Stacktrace: " line, which stays empty:
  // a C++ exception carries no trace.
  static std::string BuildSoftError_ExceptionInfo(const std::exception& exception);

  // The download cache asks before storing each file: below 10 MB free on the
  // data folder's disk, a yes/no dialog whose yes quits the app. Never fails outward.
  static void CheckDiskIfLow();
  // The same for a measured free space in bytes (nullopt: unknown, no dialog).
  static void CheckDiskIfLow(std::optional<std::uintmax_t> freeBytes);
  static constexpr std::uintmax_t kLowDiskMegabytes = 10;

  // These three are built but not posted.
  static void SendMediationException(const std::string& failureMessage, const std::string& adType);
  static void SendVideoFailure(const std::string& failureMessage);
  // exceptionMessage null: no message.
  static void SendAssetCacheError(const std::string& errorType, const std::string* exceptionMessage);
  static std::string BuildMediationExceptionText(const std::string& failureMessage, const std::string& adType);
  static std::string BuildVideoFailureText(const std::string& failureMessage);
  static std::string BuildAssetCacheErrorText(const std::string& errorType, const std::string* exceptionMessage);
};

} // namespace fk
