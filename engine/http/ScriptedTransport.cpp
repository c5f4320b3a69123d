/*
 * Plays back scripted outcomes in place of a network. Send only records and queues a request; Pump
 * moves the queue into delivering_, picks an outcome for each entry through Answer and runs its
 * completion. Cancel and InFlight look at both containers through the shared done flag, so a
 * completion can still cancel a request later in the same batch.
 */
#include "engine/http/ScriptedTransport.h"

#include <algorithm>

#include "engine/Guard.h"

namespace engine::http {

Response ScriptedTransport::Reply(int status, std::string body, Headers headers) {
  Response response;
  response.hasReply = true;
  response.status = status;
  response.headers = std::move(headers);
  response.body = std::move(body);
  return response;
}

Response ScriptedTransport::TransportError(std::string message) {
  Response response;
  response.error = true;
  response.errorMessage = std::move(message);
  return response;
}

Response ScriptedTransport::Queue::Take() {
  // Two outcomes are served as index 0, 1, 1, 1 while next keeps counting. With no outcomes size()
  // - 1 would wrap around, so Answer checks for an empty list before calling.
  const std::size_t index = std::min(next, outcomes.size() - 1);
  ++next;
  return outcomes[index];
}

void ScriptedTransport::Script(std::string url, std::vector<Response> outcomes) {
  exact_[std::move(url)] = Queue{std::move(outcomes)};
}

void ScriptedTransport::ScriptPrefix(std::string prefix, std::vector<Response> outcomes) {
  rules_.push_back({std::move(prefix), nullptr, Queue{std::move(outcomes)}});
}

void ScriptedTransport::ScriptMatching(Matcher matcher, std::vector<Response> outcomes) {
  rules_.push_back({{}, std::move(matcher), Queue{std::move(outcomes)}});
}

Response ScriptedTransport::Answer(const Request& request) {
  // A URL scripted with an empty list counts as unscripted and falls through to the rules.
  if (auto it = exact_.find(request.url); it != exact_.end() && !it->second.outcomes.empty()) return it->second.Take();
  for (auto& rule : rules_) {
    if (rule.script.outcomes.empty()) continue;
    const bool matches = rule.matcher ? rule.matcher(request) : request.url.starts_with(rule.prefix);
    if (matches) return rule.script.Take();
  }
  return TransportError("no script for " + request.url);
}

RequestId ScriptedTransport::Send(Request request, Completion completion) {
  const RequestId id = nextId_++;
  sent_.push_back(request);
  pending_.push_back({id, std::move(request), std::move(completion)});
  return id;
}

void ScriptedTransport::Cancel(RequestId id) {
  for (auto& p : pending_)
    if (p.id == id) p.done = true;
  for (auto& p : delivering_)
    if (p.id == id) p.done = true;
}

void ScriptedTransport::Pump() {
  // A completion may call Pump; a nested run would reassign delivering_ under the loop below.
  if (pumping_) return;
  pumping_ = true;
  delivering_.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  pending_.clear();
  for (std::size_t i = 0; i < delivering_.size(); ++i) {
    if (delivering_[i].done) continue;
    // Set before the matcher and the completion run, so that InFlight no longer counts this
    // request while they do.
    delivering_[i].done = true;
    Completion completion = std::move(delivering_[i].completion);
    Response response;
    if (!Guarded("scripted matcher", [&] { response = Answer(delivering_[i].request); }))
      response = TransportError("script failed for " + delivering_[i].request.url);
    if (completion) Guarded("http completion", [&] { completion(response); });
  }
  delivering_.clear();
  pumping_ = false;
}

std::size_t ScriptedTransport::InFlight() const {
  auto live = [](const Pending& p) { return !p.done; };
  return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), live) +
                                  std::count_if(delivering_.begin(), delivering_.end(), live));
}

} // namespace engine::http
