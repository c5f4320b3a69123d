#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/http/HttpClient.h"

namespace engine::http {

// A client for unit tests that need exact control of every reply. Each URL has
// a queue of scripted outcomes (a reply, or a transport error); the last one
// repeats when the queue runs out. Requests complete on the next Pump, never
// inside Send, in the order they were sent; each takes its outcome then, so a
// request cancelled before it completes uses none. Every request is recorded.
class ScriptedTransport : public HttpClient {
public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using Matcher = std::function<bool(const Request&)>;

  // A reply that arrived (hasReply true).
  static Response Reply(int status, std::string body = {}, Headers headers = {});
  // No reply at all (hasReply false, error true).
  static Response TransportError(std::string message);

  // Scripts one URL, matched exactly; scripting it again starts a new queue.
  void Script(std::string url, std::vector<Response> outcomes);
  // Scripts every URL starting with `prefix`, or every request `matcher` accepts.
  // Exact URLs win; then these rules, in the order they were added.
  void ScriptPrefix(std::string prefix, std::vector<Response> outcomes);
  void ScriptMatching(Matcher matcher, std::vector<Response> outcomes);

  // Every request sent, in order (cancelled ones too).
  const std::vector<Request>& Sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }

  using HttpClient::Send;
  RequestId Send(Request request, Completion completion) override;
  void Cancel(RequestId id) override;
  // Completes the requests sent before this call; ones sent by completions wait for the next Pump.
  void Pump() override;
  std::size_t InFlight() const override;

private:
  struct Queue {
    std::vector<Response> outcomes;
    std::size_t next = 0;
    Response Take();
  };
  struct Rule {
    std::string prefix;
    Matcher matcher;
    Queue script;
  };
  struct Pending {
    RequestId id;
    Request request;
    Completion completion;
    bool done = false; // completed or cancelled
  };

  Response Answer(const Request& request);

  std::map<std::string, Queue> exact_;
  std::vector<Rule> rules_;
  std::vector<Request> sent_;
  std::deque<Pending> pending_;
  std::vector<Pending> delivering_;
  RequestId nextId_ = 1;
  bool pumping_ = false;
};

} // namespace engine::http
