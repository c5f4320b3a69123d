#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// One request as the server saw it.
struct RecordedRequest {
  std::string method;
  std::string path;   // without the query
  std::string target; // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int attempt = 0;   // 0 for the first request to this route, 1 for the second, ...
  std::string chaos; // the fault chaos answered it with (see SetChaos); empty for none

  std::string Header(std::string_view name) const; // first value, case-insensitive name; "" when missing
};

// What the server answers. By default a JSON Content-Type and the body.
struct Reply {
  enum class Fault {
    None,
    Drop,          // close the connection without a reply
    NoContentType, // the body without any Content-Type header
    EmptyBody,     // status and JSON Content-Type, no body
    ProxyHtml400,  // the fronting proxy's HTML error page, status 400
    InvalidJson,   // JSON Content-Type, a body that is not JSON
  };
  int status = 200;
  std::string body = "{}";
  Fault fault = Fault::None;
  int delayMs = 0; // wait before answering (real time, on the server's thread)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType; // empty: JSON

  static Reply Json(std::string body, int status = 200) {
    return Reply{status, std::move(body), Fault::None, 0, {}, {}};
  }
  static Reply Status(int status) { return Reply{status, "{}", Fault::None, 0, {}, {}}; }
  static Reply WithFault(Fault fault) { return Reply{200, "{}", fault, 0, {}, {}}; }
  // A redirect (301, 302, 303, 307, 308) to `location`.
  static Reply Redirect(int status, std::string location) {
    return Reply{status, "{}", Fault::None, 0, {{"Location", std::move(location)}}, {}};
  }
};

// What chaos has done since it was switched on: the requests it saw and the
// faults it answered them with, by kind.
struct ChaosCounts {
  long requests = 0;
  std::map<std::string, long> faults; // "drop", "5xx", "delay", "redirect", ...
  long Faults() const;
};

// The project's own game server: real HTTP on 127.0.0.1, on a free port the OS
// picks. It answers registered routes first, then files of the content folder
// ("/a/b" -> <content>/a/b.json, with "{{server}}" replaced by BaseUrl(), so
// that documents can name the server's own files; "/a/b.png" -> that file as
// it is), else 404; it records every request.
class TestServer {
public:
  explicit TestServer(std::filesystem::path contentDir = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Binds and starts serving on its own thread; returns once it accepts connections.
  // Throws std::runtime_error when the port cannot be bound.
  void Start();
  // The same on a given port (0: the OS picks).
  void Start(int port);
  // Stops serving and closes every open connection; waits for the server's threads.
  void Stop();
  int Port() const;
  std::string BaseUrl() const; // "http://127.0.0.1:<port>"

  // The n-th request to method+path gets replies[min(n, size - 1)]. Routing a
  // method+path again replaces it and restarts its attempt count.
  void Route(std::string method, std::string path, std::vector<Reply> replies);
  void Route(std::string method, std::string path, std::function<Reply(const RecordedRequest&)> handler);

  // Chaos: each request, on every route and content path, is answered with a
  // fault drawn at `faultRate` (0 to 1) from one generator seeded with `seed`:
  // a dropped connection, a 5xx, a delay of a few to tens of ms, a redirect to
  // the same path (307/308, a loop of them, or a 301/302), a damaged body
  // (truncated, garbage, wrong types, an envelope without its fields), a body
  // of a few MiB, a gzip bomb decoding past 64 MiB, an empty body, no content
  // type, a proxy's HTML page, a body that is not JSON. A rate of 0 switches
  // it off. The counts start again at each call.
  void SetChaos(std::uint64_t seed, double faultRate);
  ChaosCounts Chaos() const;

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  void ClearRequests(); // the record only; attempt counts go on

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace testserver
