#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/http/HttpClient.h"

namespace engine::http {

// The real client: libcurl's multi interface, driven by Pump on the main
// thread (no threads, no locks). Every request gets a fresh easy handle.
//
// Fixed behaviour of every transfer:
// - TLS peer and host verification always on; there is no way to turn it off.
// - Only http and https, for the first URL and for redirects.
// - Redirects are followed, at most 5; the response is the final one (its
//   status, headers and body only). A sixth redirect is an error. A request
//   with a body (every verb but GET and HEAD) follows only 307 and 308, which
//   keep its verb and body; a 301, 302 or 303, which would turn it into a GET
//   without its body, is an error (the body never reached the server).
// - No cookie engine, no cache, no HSTS or alt-svc files.
// - Compressed replies (gzip, deflate, br, ...) are asked for and decoded.
// - Stall limit: a transfer moving less than 1 byte/s for 60 s in a row (or
//   the request's own floor) fails with a time-out, so nothing hangs forever.
//   A request may also limit its whole exchange (Request::totalTimeoutSeconds);
//   connecting is limited by Request::connectTimeoutSeconds (0 or less: curl's
//   own default).
// - Headers go as given; curl adds none of its own beyond Host, Accept: */*,
//   Accept-Encoding and Content-Length. A header whose name or value holds a
//   line break is dropped (and logged by name) so it cannot inject others.
// - Bodies are sent for every verb but GET and HEAD, binary-safe, always
//   with a Content-Length (0 for an empty body).
// - A reply body beyond Request::maxReplyBytes (decoded) or headers beyond
//   kMaxHeaderBytes end the transfer with an error; nothing thrown while
//   receiving ever crosses libcurl (the transfer fails instead).
class CurlHttpClient : public HttpClient {
public:
  struct Options {
    long lowSpeedLimitBytesPerSecond = 1;
    long lowSpeedTimeSeconds = 60;
  };

  // libcurl's global set-up, which is not safe while other threads run: a
  // program calls it first thing in main, before any thread starts (a client
  // made without it does it then, once).
  static void GlobalInit();

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  // Frees every transfer without running its completion.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  using HttpClient::Send;
  RequestId Send(Request request, Completion completion) override;
  void Cancel(RequestId id) override;
  void Pump() override;
  std::size_t InFlight() const override { return transfers_.size(); }
  void WaitForActivity(int milliseconds) override;

private:
  struct Transfer;
  struct Finished {
    RequestId id;
    Completion completion;
    Response response;
    bool cancelled = false;
  };

  void Finish(Transfer& transfer, int result);
  // A request with a body answered 307 or 308 goes again to the new place,
  // with its verb and body; returns whether it did.
  bool Redirect(Transfer& transfer);
  void Fail(RequestId id, Completion completion, std::string message);

  Options options_;
  void* multi_ = nullptr; // CURLM*
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  // Finished transfers whose completions have not run yet: the ones of the
  // current Pump, and requests that failed before they started (they still
  // complete on the next Pump, never inside Send).
  std::vector<Finished> ready_;
  std::vector<Finished> completing_;
  RequestId nextId_ = 1;
  bool pumping_ = false;
};

} // namespace engine::http
