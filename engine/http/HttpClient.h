#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/BindToOwner.h"

namespace engine::http {

struct Request {
  std::string url;    // absolute
  std::string method; // "GET", "POST", "PUT", "DELETE"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int connectTimeoutSeconds = 60;
  // The whole exchange, from the first byte out to the last byte in; 0: no limit
  // (a download that goes on moving may take as long as it needs).
  int totalTimeoutSeconds = 0;
  // A transfer moving less than this many bytes a second for lowSpeedSeconds in
  // a row ends as a time-out; with the client's own floor, the stricter in each
  // measure counts (0: the client's alone).
  long lowSpeedBytesPerSecond = 0;
  long lowSpeedSeconds = 0;
  // The most reply body the client takes, counted as it arrives and after any
  // decompression: beyond it the transfer ends as an error, so a broken proxy
  // or a compressed bomb cannot take all memory. Every reply of this game is
  // far smaller: a whole chapter is a few megabytes, a picture less.
  std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
  static constexpr std::size_t kDefaultMaxReplyBytes = 64u << 20;
};

struct Response {
  bool hasReply = false;    // a status line arrived
  bool error = false;       // the transfer ended in the client's error state
  std::string errorMessage; // a time-out's message says "timeout"
  int status = 0;
  // Every header as received, in order; names as the server sent them.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Every value of a header, compared without regard to case (repeated headers give several).
  std::vector<std::string> HeaderValues(std::string_view name) const;
};

using RequestId = unsigned long long;
using Completion = std::function<void(const Response&)>;

// The HTTP client. Send returns at once; completions run later, on the main
// thread, inside Pump (which the frame loop calls once per frame).
class HttpClient {
public:
  virtual ~HttpClient() = default;
  virtual RequestId Send(Request request, Completion completion) = 0;
  // The same, with a completion that belongs to `owner` (an Object or a
  // Component): it is dropped when the owner has died by the time the reply comes.
  template <class Owner> RequestId Send(const Owner& owner, Request request, Completion completion) {
    return Send(std::move(request), BindToOwner(owner, std::move(completion)));
  }
  // Drops a request; its completion never runs.
  virtual void Cancel(RequestId id) = 0;
  // Moves transfers on and runs the completions of the finished ones.
  virtual void Pump() = 0;
  virtual std::size_t InFlight() const = 0;
  // Waits up to `milliseconds` for network activity (tests spinning frames
  // against a real server use it instead of a busy loop); never used for pacing.
  virtual void WaitForActivity(int milliseconds) { (void)milliseconds; }
};

} // namespace engine::http
