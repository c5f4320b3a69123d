#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/api/CSRequestHelper.h"
#include "engine/BindToOwner.h"
#include "engine/Singleton.h"
#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"

namespace fk {

// A verb the pipeline does not send; nothing goes out.
class RequestMethodError : public std::runtime_error {
public:
  enum class Kind { InvalidOperation, NotSupported, Format };
  RequestMethodError(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
  Kind kind;
};

// The request pipeline: sends a request, sorts the outcome, retries failures on
// a budget with a delay and a fallback host per attempt, maps a usable reply
// onto the reply type, calls the handler with it and the HTTP status, then
// queues the reply's callbacks. A component of the start scene that survives
// scene loads: the sends and their delays are routines on it, and a retry
// waiting its delay is not lost with the scene it was asked from.
class ClientServerManager : public engine::SceneSingleton<ClientServerManager> {
public:
  template <class T> using Handler = std::function<void(const T& reply, int status)>;

  // T is std::string (the raw body) or a reply record derived from BaseRootObject.
  // Throws RequestMethodError for a verb it does not send. Every call ends
  // once: its handler runs, or else `onGaveUp` does (the budget spent, a 401,
  // a reply that could not be read, no pipeline in the scene), so a caller
  // never waits for good.
  template <class T>
  static void SendServerCall(CSRequestHelper request, Handler<T> handler, std::function<void()> onGaveUp = {}) {
    StartSend(MakeCall<T>(std::move(request), std::move(handler), std::move(onGaveUp)), 0);
  }

  // The same with callbacks that belong to `owner` (an Object, a Component, or
  // anything with a LifeToken): the call goes out and ends as any other, but
  // its handler and give-up notification are dropped once the owner has died.
  template <class T, class Owner>
  static void SendServerCall(const Owner& owner, CSRequestHelper request, Handler<T> handler,
                             std::function<void()> onGaveUp = {}) {
    SendServerCall<T>(std::move(request), engine::BindToOwner(owner, std::move(handler)),
                      engine::BindToOwner(owner, std::move(onGaveUp)));
  }

  // The same for calls that must reach the server in the order they were made
  // (the story's progress saves): one at a time, so that an older body can
  // never arrive after a newer one. A call made while an earlier one is under
  // way, retries included, goes out when that one has ended, however it ended
  // (handled, given up, refused with 401, failed in its handler).
  template <class T>
  static void SendServerCallInOrder(CSRequestHelper request, Handler<T> handler, std::function<void()> onGaveUp = {}) {
    auto call = MakeCall<T>(std::move(request), std::move(handler), std::move(onGaveUp));
    call->inOrder = true;
    EnqueueInOrder(std::move(call));
  }

  template <class T, class Owner>
  static void SendServerCallInOrder(const Owner& owner, CSRequestHelper request, Handler<T> handler,
                                    std::function<void()> onGaveUp = {}) {
    SendServerCallInOrder<T>(std::move(request), engine::BindToOwner(owner, std::move(handler)),
                             engine::BindToOwner(owner, std::move(onGaveUp)));
  }

  // Upper-cases and checks the verb; throws RequestMethodError.
  static std::string ValidateMethod(const std::string& method);

  // Points the request at the fallback host of `attempt` from the cached start-up payload.
  static void ReplaceAddressWithFallback(CSRequestHelper& request, int attempt);

  // A reply the pipeline treats like a transport failure.
  static bool IsMalformed(const engine::http::Response& response);

  // The calls of this process so far: made, ended, and neither ended yet nor
  // dropped (still held by a transfer, a retry's delay or the in-order lane).
  // sent == ended + waiting unless a call was dropped without ending; a call
  // that ends again is a fault, counted (and logged) apart.
  struct CallCounts {
    long sent = 0;
    long ended = 0;
    long waiting = 0;
    long endedTwice = 0;
  };
  static CallCounts Counts();

protected:
  void Awake() override;

private:
  // What a handler threw: the reply was read, the handler may have acted, so the call is not sent again.
  class HandlerFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };
  template <class F> static void RunHandler(F&& run) {
    try {
      run();
    } catch (const std::exception& error) {
      throw HandlerFailure(error.what());
    } catch (...) {
      throw HandlerFailure("unknown exception");
    }
  }

  struct Call {
    Call();
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    CSRequestHelper request;
    std::string method;
    // Maps the body onto the reply type and runs the handler.
    std::function<void(const std::string& body, int status)> handle;
    std::function<void()> onGaveUp;
    bool inOrder = false;
    bool ended = false;
  };

  template <class T>
  static std::shared_ptr<Call> MakeCall(CSRequestHelper request, Handler<T> handler, std::function<void()> onGaveUp) {
    std::string method = ValidateMethod(request.Method); // a verb refused makes no call
    auto call = std::make_shared<Call>();
    call->onGaveUp = std::move(onGaveUp);
    call->request = std::move(request);
    call->method = std::move(method);
    call->request.Method = call->method;
    call->handle = [handler = std::move(handler)](const std::string& body, int status) {
      if constexpr (std::is_same_v<T, std::string>) {
        RunHandler([&] {
          if (handler) handler(body, status);
        });
      } else {
        T reply = engine::json::Read<T>(body); // a failure here is the reply's: retried
        RunHandler([&] {
          if (handler) handler(reply, status);
        });
      }
    };
    return call;
  }

  static void StartSend(std::shared_ptr<Call> call, double delaySeconds);
  static void Send(const std::shared_ptr<Call>& call);
  static void OnCompleted(const std::shared_ptr<Call>& call, const engine::http::Response& response);
  enum class Outcome { SendAgain, Handled, NotHandled };
  static Outcome ParseResponseWithCallback(Call& call, const engine::http::Response& response);
  static void Retry(const std::shared_ptr<Call>& call, int attempt);
  // The banner, then the caller's give-up notification.
  static void GiveUp(Call& call);
  // The call ends without its handler: the caller's give-up notification.
  static void EndWithoutHandler(Call& call);
  static void EnqueueInOrder(std::shared_ptr<Call> call);
  // The call is done: the next in-order call, if this was one, goes out.
  static void Ended(Call& call);

  // In-order calls waiting behind the one under way.
  std::deque<std::shared_ptr<Call>> inOrderWaiting_;
  bool inOrderBusy_ = false;
};

} // namespace fk
