/*
 * Drives the request pipeline of ClientServerManager from end to end and checks how a call
 * travels: sent, retried on fallback addresses, handed to its handler, or given up with a banner
 * and a report. Most tests queue calls against a local test server, pump the engine scene until
 * nothing is left to do, then compare the requests the server recorded with what the handlers and
 * the recorded screens saw. A few use a scripted transport instead, or call a static rule
 * directly. Handlers write to locals of the test by reference, so each test pumps its calls to
 * their end before those locals go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/http/ScriptedTransport.h"
#include "support/Pump.h"
#include "support/RecordedScreens.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;
using Fault = testserver::Reply::Fault;

namespace {

// Path under which the test server sees API calls: a request built for the endpoint "quests"
// arrives as /fenkaria/native/quests. Fallback addresses end with the same path, so only their
// /a<n> prefix tells them apart.
constexpr const char* kBasePath = "/fenkaria/native/";

// What a handler was given. The status of -1 is kept when the handler never ran, which the tables
// use to tell "not called" from any real status, and calls is counted up rather than set, so a
// second delivery shows.
struct Outcome {
  int calls = 0;
  int status = -1;
  std::string text;
  BaseRootObject record;
};

// An app rooted in a folder of the test's own.
engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

class PipelineTest : public ::testing::Test {
protected:
  // The folder has to exist before the app is built from its settings, which holds because dir is
  // declared before app and members are built in that order. The server is started before its
  // address is read, and the address is set before any test builds a URL from it.
  PipelineTest() : app(Settings(dir)) {
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    // What the pipeline works with, without the screens (the splash would sign in).
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
  }
  // The server address and the logout event are static and outlive the fixture. The logout test
  // adds a listener that refers to a local variable of its body, so it must be gone before the
  // next test can raise the event.
  ~PipelineTest() override {
    Config::SetServerUrl("");
    ActionEvents::OnLogoutPlayer.Clear();
  }

  std::string Url(const std::string& endpoint) const { return RestApi::API_BASE_URL() + endpoint; }
  std::string FallbackUrl(int attempt) const {
    return "127.0.0.1:" + std::to_string(server.Port()) + "/a" + std::to_string(attempt) + kBasePath;
  }
  // Caches a start-up payload whose fallback list sends attempt n to /a<n>/.
  void CacheFallbacks(const std::vector<int>& attempts) {
    AppData::RootObject reply;
    for (int attempt : attempts) reply.payload.config.fallback.api.push_back({attempt, FallbackUrl(attempt)});
    GameManager::Instance()->gameData->CacheAppData(&reply);
  }

  // The endpoint is written without a leading slash because it is appended directly to the base
  // URL. The verb is passed on as given, so tests can try lower-case and unsupported ones.
  CSRequestHelper Request(const std::string& endpoint, const std::string& method = "GET") {
    CSRequestHelper request;
    request.Uri = Url(endpoint);
    request.Method = method;
    return request;
  }

  // The handler keeps a reference to out, which therefore has to outlive the call, retries
  // included. The request is taken by value, so a caller can go on using its own copy.
  void SendRecord(CSRequestHelper request, Outcome& out) {
    ClientServerManager::SendServerCall<BaseRootObject>(std::move(request), [&out](const BaseRootObject& r, int s) {
      ++out.calls;
      out.status = s;
      out.record = r;
    });
  }
  // Same as SendRecord but for a text handler, which gets the body as it came, without it being
  // read as JSON. That difference decides whether invalid JSON is retried.
  void SendText(CSRequestHelper request, Outcome& out) {
    ClientServerManager::SendServerCall<std::string>(std::move(request), [&out](const std::string& t, int s) {
      ++out.calls;
      out.status = s;
      out.text = t;
    });
  }

  // Error reports go to the same server as the calls under test. They are left out here so that
  // the list shows only the attempts, in the order they arrived; Reports gives the others.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& r : server.Requests())
      if (r.path.find("logs/track/critical") == std::string::npos) paths.push_back(r.path);
    return paths;
  }
  std::vector<testserver::RecordedRequest> Reports() const {
    return server.RequestsTo("/fenkaria/native/logs/track/critical");
  }
  int Banners() const { return screens.networkBanners; }

  // Members are destroyed in reverse order, so the scene with its components goes first, while the
  // screens, the server and the app still exist, and the folder goes last. Moving a member changes
  // that order.
  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  test::RecordedScreens screens;
  engine::Scene scene;
};

// An app of its own over the scripted transport, for outcomes a real server cannot produce on demand.
struct ScriptedApp {
  test::TempDir dir;
  engine::App app{Settings(dir)};
  // Set up after app because it is declared after it: Install needs a finished app to put the
  // transport into.
  engine::http::ScriptedTransport& transport = Install(app);

  static engine::http::ScriptedTransport& Install(engine::App& app) {
    // The app takes ownership of the transport, and the reference stays valid because moving a
    // unique_ptr does not move the object it points to. It is good for as long as the app keeps
    // this client.
    auto owned = std::make_unique<engine::http::ScriptedTransport>();
    auto& transport = *owned;
    app.SetHttpClient(std::move(owned));
    return transport;
  }
};

} // namespace

TEST_F(PipelineTest, SendsHeadersAndBodyAndHandsTheRecordOver) {
  server.Route("PUT", "/fenkaria/native/users/current/profile",
               {Reply::Json(R"({"status":"OK","errors":{"messages":[{"code":"E1","message":"m"}]}})")});
  // The verb is given in lower case on purpose: the server must still see PUT.
  auto request = Request("users/current/profile", "put");
  request.Headers = std::make_shared<const HeaderMap>(HeaderMap{{"Authorization", "Bearer abc"}});
  request.BodyString = R"({"username":"Ana"})";
  Outcome out;
  SendRecord(request, out);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return out.calls > 0; }));
  // The first wait ends as soon as the handler has run. Pumping on until idle gives a wrong second
  // delivery or a resend the chance to happen before the count is checked.
  test::RunUntilIdle(scene);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.record.status, "OK");
  ASSERT_EQ(out.record.errors.messages.size(), 1u);
  auto sent = server.Requests().at(0);
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.Header("Authorization"), "Bearer abc");
  EXPECT_EQ(sent.Header("Content-Type"), "application/json; charset=UTF-8");
  EXPECT_EQ(sent.body, R"({"username":"Ana"})");
}

TEST_F(PipelineTest, GetCarriesNoBodyAndNoContentTypeAndUnauthorisedRequestsNoHeader) {
  server.Route("GET", "/fenkaria/native/quests", {Reply::Json("{}")});
  Outcome out;
  auto request = Request("quests");
  // A body set on a GET must be dropped, and the Content-Type that goes with a body must go with
  // it.
  request.BodyString = "ignored";
  SendText(request, out);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return out.calls > 0; }));
  auto sent = server.Requests().at(0);
  EXPECT_EQ(sent.Header("Content-Type"), "");
  EXPECT_EQ(sent.Header("Authorization"), "");
  EXPECT_EQ(sent.body, "");
}

TEST_F(PipelineTest, TransportFailuresRetryOnFallbacksTwoToSix) {
  // After a transport failure, retry n uses the fallback for attempt n + 1: the first retry goes
  // to /a2 and the fifth to /a6. Entry 1 is cached and routed as well, so a pipeline that wrongly
  // picked it would show /a1 in the paths. The sixth send in all is the last one allowed, and here
  // it succeeds, so no banner appears.
  CacheFallbacks({1, 2, 3, 4, 5, 6});
  server.Route("GET", "/fenkaria/native/quests", {Reply::WithFault(Fault::Drop)});
  for (int attempt = 1; attempt <= 5; ++attempt)
    server.Route("GET", "/a" + std::to_string(attempt) + "/fenkaria/native/quests", {Reply::WithFault(Fault::Drop)});
  server.Route("GET", "/a6/fenkaria/native/quests", {Reply::Json(R"({"status":"OK"})")});
  Outcome out;
  SendRecord(Request("quests"), out);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return out.calls > 0; }));
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/fenkaria/native/quests", "/a2/fenkaria/native/quests",
                                               "/a3/fenkaria/native/quests", "/a4/fenkaria/native/quests",
                                               "/a5/fenkaria/native/quests", "/a6/fenkaria/native/quests"}));
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.record.status, "OK");
  EXPECT_EQ(Banners(), 0);
}

TEST_F(PipelineTest, ServerErrorsRetryOnFallbacksOneToFiveThenGiveUp) {
  // After a server error, retry n uses the fallback for attempt n, so the five retries go to /a1
  // up to /a5. Entry 6 is there to show that it is not reached: one first send and five retries
  // spend the budget.
  CacheFallbacks({1, 2, 3, 4, 5, 6});
  server.Route("GET", "/fenkaria/native/quests", {Reply::Status(503)});
  for (int attempt = 1; attempt <= 6; ++attempt)
    server.Route("GET", "/a" + std::to_string(attempt) + "/fenkaria/native/quests", {Reply::Status(503)});
  Outcome out;
  SendRecord(Request("quests"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/fenkaria/native/quests", "/a1/fenkaria/native/quests",
                                               "/a2/fenkaria/native/quests", "/a3/fenkaria/native/quests",
                                               "/a4/fenkaria/native/quests", "/a5/fenkaria/native/quests"}));
  // Giving up is silent towards the handler. The player gets one banner and the server one report
  // for the whole call, not one for each failed attempt.
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(Banners(), 1);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].body.find("Error Type: Server error"), std::string::npos) << reports[0].body;
  EXPECT_NE(reports[0].body.find("Status Code: 503"), std::string::npos);
}

TEST_F(PipelineTest, RetriesWaitTheRetryDelayInGameTime) {
  server.Route("GET", "/fenkaria/native/quests", {Reply::Status(500), Reply::Json("{}")});
  Outcome out;
  SendRecord(Request("quests"), out);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return server.Requests().size() == 1; }));
  // The clock is read when the server has seen the first request, which is no later than the
  // moment the client learns of the 500, so the measured gap cannot come out shorter than the real
  // delay. The small tolerance below covers rounding in summed frame times, and the half second
  // above leaves room for the frames and the exchange itself.
  const double failedAt = scene.Time();
  ASSERT_TRUE(test::RunUntil(scene, [&] { return server.Requests().size() == 2; }));
  EXPECT_GE(scene.Time() - failedAt, 5.0 - 1e-6);
  EXPECT_LT(scene.Time() - failedAt, 5.5);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return out.calls > 0; }));
}

TEST_F(PipelineTest, StatusTable) {
  struct Case {
    const char* name;
    // Replies are served in order and the last one is repeated: the final case lists a single
    // empty body and still expects six sends.
    std::vector<Reply> replies;
    int sends;  // requests that reach the server
    int calls;  // handler calls
    int status; // status the handler saw
    int banners;
  } cases[] = {
      {"400 with a JSON body goes to the handler", {Reply::Json(R"({"status":"FAILED"})", 400)}, 1, 1, 400, 0},
      {"the proxy's 400 page is retried", {Reply::WithFault(Fault::ProxyHtml400), Reply::Json("{}")}, 2, 1, 200, 0},
      {"404 is retried", {Reply::Status(404), Reply::Json("{}")}, 2, 1, 200, 0},
      {"402 goes to the handler", {Reply::Json("{}", 402)}, 1, 1, 402, 0},
      {"empty body is retried", {Reply::WithFault(Fault::EmptyBody), Reply::Json("{}")}, 2, 1, 200, 0},
      {"missing Content-Type is retried", {Reply::WithFault(Fault::NoContentType), Reply::Json("{}")}, 2, 1, 200, 0},
      {"invalid JSON is retried for a record", {Reply::WithFault(Fault::InvalidJson), Reply::Json("{}")}, 2, 1, 200, 0},
      {"empty body every time gives up", {Reply::WithFault(Fault::EmptyBody)}, 6, 0, -1, 1},
  };
  // The fixture's banner count runs on through all the cases, so the expected number is summed up
  // as well instead of being compared case by case.
  int expectedBanners = 0;
  for (const auto& c : cases) {
    server.ClearRequests();
    // The index comes from the address of the element, which works only because c is a reference
    // into the array; a copy would have an unrelated address. Each case thus gets its own path,
    // such as case/0.
    std::string path = std::string("case/") + std::to_string(&c - cases);
    server.Route("GET", kBasePath + path, c.replies);
    Outcome out;
    SendRecord(Request(path), out);
    test::RunUntilIdle(scene);
    expectedBanners += c.banners;
    EXPECT_EQ(static_cast<int>(Paths().size()), c.sends) << c.name;
    EXPECT_EQ(out.calls, c.calls) << c.name;
    EXPECT_EQ(out.status, c.status) << c.name;
    EXPECT_EQ(Banners(), expectedBanners) << c.name;
  }
}

TEST_F(PipelineTest, InvalidJsonGoesToATextHandlerUnchanged) {
  // The same fault is retried for a record in the table of statuses. A text handler has nothing to
  // parse, so the broken text counts as a good reply and is delivered on the first send.
  server.Route("GET", "/fenkaria/native/translations/i18n/files/fr-FR", {Reply::WithFault(Fault::InvalidJson)});
  Outcome out;
  SendText(Request("translations/i18n/files/fr-FR"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths().size(), 1u);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.text, "{not json");
}

TEST_F(PipelineTest, UnauthorisedRaisesLogoutAndEnds) {
  int logouts = 0;
  ActionEvents::OnLogoutPlayer.Add([&] { ++logouts; });
  // The body carries a callback to show that a 401 ends the call before callbacks are queued. The
  // logout event takes the place of the handler, a retry and the banner.
  server.Route("GET", "/fenkaria/native/quests", {Reply::Json(R"({"callbacks":[{"type":"toonFX"}]})", 401)});
  Outcome out;
  SendRecord(Request("quests"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(Paths().size(), 1u);
  EXPECT_EQ(Banners(), 0);
  EXPECT_TRUE(screens.callbacks.empty());
}

// The request's Timeout limits the whole exchange, not only connecting: a server trickling bytes cannot hold a call.
TEST(PipelineRules, TheTimeoutLimitsTheWholeExchange) {
  ScriptedApp scripted;
  // This test sets up only the component that sends, without a GameManager, and passes no handler.
  // The exchange has to complete with both absent.
  engine::http::ScriptedTransport& transport = scripted.transport;
  transport.ScriptPrefix("",
                         {engine::http::ScriptedTransport::Reply(200, "{}", {{"Content-Type", "application/json"}})});
  engine::Scene scene;
  scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
  CSRequestHelper request;
  request.Uri = RestApi::GetAPI_Quests();
  request.Method = "GET";
  request.Timeout = 7;
  ClientServerManager::SendServerCall<std::string>(std::move(request), nullptr);
  test::RunUntilIdle(scene);
  ASSERT_EQ(transport.Sent().size(), 1u);
  EXPECT_EQ(transport.Sent()[0].connectTimeoutSeconds, 7);
  EXPECT_EQ(transport.Sent()[0].totalTimeoutSeconds, 7);
}

// A transfer that fails says why in the transcript, not only that it is retried.
TEST_F(PipelineTest, AFailedTransferNamesItsReason) {
  server.Route("GET", "/fenkaria/native/quests", {Reply::WithFault(Fault::Drop), Reply::Json("{}")});
  // The capture has to be in place before the call is sent, or the line about the failure could be
  // missed.
  engine::LogCapture log;
  Outcome out;
  SendRecord(Request("quests"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(log.Contains("@@@ GET " + Url("quests") + " failed: ")) << log.Text();
  // The reason is worded by the transport and depends on how the dropped connection was noticed,
  // so any of three phrases will do.
  EXPECT_TRUE(log.Contains("Server returned nothing") || log.Contains("Empty reply") || log.Contains("closed"))
      << log.Text();
}

TEST_F(PipelineTest, WithoutFallbacksRetriesGoToTheCallersUrl) {
  // The two kinds of failure normally pick different fallback entries. With none cached, both fall
  // back to the address the caller gave, hence the same path three times.
  server.Route("GET", "/fenkaria/native/quests",
               {Reply::Status(503), Reply::WithFault(Fault::Drop), Reply::Json("{}")});
  Outcome out;
  SendRecord(Request("quests"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths(), (std::vector<std::string>(3, "/fenkaria/native/quests")));
  EXPECT_EQ(out.calls, 1);
}

TEST_F(PipelineTest, TheLaterOfTwoEntriesForOneAttemptWins) {
  AppData::RootObject reply;
  // Both entries are for attempt 1; the 7 and 8 only label the addresses. The server error asks
  // for attempt 1, and /a8 must be used because it comes later in the list.
  reply.payload.config.fallback.api = {{1, FallbackUrl(7)}, {1, FallbackUrl(8)}};
  GameManager::Instance()->gameData->CacheAppData(&reply);
  server.Route("GET", "/fenkaria/native/quests", {Reply::Status(503)});
  server.Route("GET", "/a8/fenkaria/native/quests", {Reply::Json("{}")});
  Outcome out;
  SendRecord(Request("quests"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/fenkaria/native/quests", "/a8/fenkaria/native/quests"}));
  EXPECT_EQ(out.calls, 1);
}

TEST_F(PipelineTest, UnsupportedVerbsFailBeforeSending) {
  struct Case {
    const char* method;
    RequestMethodError::Kind kind;
    const char* message;
  } cases[] = {
      {"", RequestMethodError::Kind::InvalidOperation, "Request Method should not be NULL!!!"},
      {"head", RequestMethodError::Kind::NotSupported, "Specified Method not Supported!!!"},
      {"OPTIONS", RequestMethodError::Kind::NotSupported, "Specified Method not Supported!!!"},
      {"patch", RequestMethodError::Kind::Format, "Unidentified Request Method!!!"},
  };
  for (const auto& c : cases) {
    // The verb is checked inside SendServerCall itself, so the error reaches the caller directly
    // and neither a handler nor a give-up is involved. "head" in lower case is refused like
    // "OPTIONS", while "patch" and an empty verb have kinds of their own.
    try {
      Outcome out;
      SendRecord(Request("quests", c.method), out);
      ADD_FAILURE() << c.method << " was accepted";
    } catch (const RequestMethodError& e) {
      EXPECT_EQ(e.kind, c.kind) << c.method;
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  test::RunUntilIdle(scene);
  EXPECT_TRUE(server.Requests().empty());
}

// Whatever happens to a call, its caller hears of it once: the handler, or else the give-up notification.
TEST_F(PipelineTest, EveryCallEndsOnceWithItsHandlerOrItsGiveUp) {
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    bool unloadDuringTheRetry;
    int handled, gaveUp;
  } cases[] = {
      {"answered", {Reply::Json("{}")}, false, 1, 0},
      {"the budget spent", {Reply::Status(503)}, false, 0, 1},
      {"refused with 401", {Reply::Status(401)}, false, 0, 1},
      {"never a readable reply", {Reply::Json("[1,2]")}, false, 0, 1},
      {"the scene unloaded while a retry waits", {Reply::Status(503), Reply::Json("{}")}, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("GET", "/fenkaria/native/quests", c.replies);
    int handled = 0, gaveUp = 0;
    ClientServerManager::SendServerCall<BaseRootObject>(
        Request("quests"), [&](const BaseRootObject&, int) { ++handled; }, [&] { ++gaveUp; });
    if (c.unloadDuringTheRetry) {
      ASSERT_TRUE(test::RunUntil(scene, [&] { return server.RequestsTo("/fenkaria/native/quests").size() == 1; }));
      scene.RunFrames(5); // the 503 is in: the retry waits its delay
      scene.UnloadScene();
    }
    test::RunUntilIdle(scene);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(gaveUp, c.gaveUp);
    // The unload case waits for exactly one recorded request, so those of the case before have to
    // be removed first.
    server.ClearRequests();
  }
  // No pipeline in the scene: nothing is sent, and the caller is told at once.
  scene.UnloadScene();
  scene.Destroy(ClientServerManager::Instance()->GetObject());
  scene.Tick(0.1);
  int gaveUp = 0;
  // No frame is pumped between this call and the check, so the give-up has to run before
  // SendServerCall returns.
  ClientServerManager::SendServerCall<std::string>(Request("quests"), nullptr, [&] { ++gaveUp; });
  EXPECT_EQ(gaveUp, 1);
}

// ---- calls in order (the story's progress saves) ----

namespace {

Reply Delayed(Reply reply, int delayMs) {
  reply.delayMs = delayMs;
  return reply;
}

} // namespace

// Three saves made in one frame, each answered late: none leaves before the one before it is answered, so the
// server takes them in the order they were made; a call outside the lane is not held back.
TEST_F(PipelineTest, InOrderCallsGoOneAtATimeInTheOrderTheyWereMade) {
  const std::string path = std::string(kBasePath) + "users/current/games/data/12/chapter/3";
  // The delay gives a pipeline that sends too early time to be caught. Without it, each save could
  // be answered before the next one had a chance to overtake it.
  server.Route("POST", path, {Delayed(Reply::Json("{}"), 150)});
  server.Route("GET", "/fenkaria/native/quests", {Reply::Json("{}")});
  std::vector<std::string> handled;
  for (const char* body : {"first", "second", "third"}) {
    CSRequestHelper request = Request("users/current/games/data/12/chapter/3", "POST");
    request.BodyString = body;
    ClientServerManager::SendServerCallInOrder<std::string>(
        std::move(request), [&handled, body](const std::string&, int) { handled.push_back(body); });
  }
  Outcome other;
  SendText(Request("quests"), other);
  std::size_t mostAhead = 0; // requests the server has seen beyond those answered
  bool otherWhileHeld = false;
  ASSERT_TRUE(test::RunUntil(scene, [&] {
    const std::size_t seen = server.RequestsTo(path).size();
    // Taking the smaller value keeps the unsigned subtraction from wrapping round. With 2 requests
    // seen and 1 handled the lead is 1; three saves sent at once would give a lead of 3.
    mostAhead = std::max(mostAhead, seen - std::min(seen, handled.size()));
    // The call outside the lane is answered without delay, while the three saves need at least 450
    // ms one after the other. It therefore has to finish while some of them are still held.
    if (other.calls > 0 && handled.size() < 3) otherWhileHeld = true;
    return handled.size() == 3;
  }));
  EXPECT_EQ(mostAhead, 1u);
  EXPECT_TRUE(otherWhileHeld);
  EXPECT_EQ(handled, (std::vector<std::string>{"first", "second", "third"}));
  std::vector<std::string> bodies;
  for (const auto& r : server.RequestsTo(path)) bodies.push_back(r.body);
  EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second", "third"}));
}

// However the call under way ends, the next one goes out after it, and only then.
TEST_F(PipelineTest, TheNextInOrderCallWaitsForTheEndOfTheOneBeforeHoweverItEnds) {
  // The two calls use different chapters so that the recorded paths show which call each attempt
  // belongs to.
  const std::string first = std::string(kBasePath) + "users/current/games/data/12/chapter/3";
  const std::string second = std::string(kBasePath) + "users/current/games/data/12/chapter/4";
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    bool throws;
    // Sends the first call needs before it ends: 2 when a retry succeeds, 6 when the budget is
    // spent, 1 for a refusal or a handler that throws. The second call has to come after all of
    // them.
    std::size_t firstAttempts;
  } cases[] = {
      {"answered after a retry", {Reply::Status(503), Reply::Json("{}")}, false, 2},
      {"given up", {Reply::Status(503)}, false, 6},
      {"refused with 401", {Reply::Status(401)}, false, 1},
      {"its handler throws", {Reply::Json("{}")}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("POST", first, c.replies);
    server.Route("POST", second, {Reply::Json("{}")});
    server.ClearRequests();
    std::vector<std::string> order;
    CSRequestHelper a = Request("users/current/games/data/12/chapter/3", "POST");
    CSRequestHelper b = Request("users/current/games/data/12/chapter/4", "POST");
    ClientServerManager::SendServerCallInOrder<std::string>(
        std::move(a),
        [&order, throws = c.throws](const std::string&, int) {
          order.push_back("first handled");
          if (throws) throw std::runtime_error("the handler failed");
        },
        [&order] { order.push_back("first gave up"); });
    ClientServerManager::SendServerCallInOrder<std::string>(
        std::move(b), [&order](const std::string&, int) { order.push_back("second handled"); });
    engine::LogCapture log;
    test::RunUntilIdle(scene);
    // The server saw every attempt of the first before the second (reports left out).
    std::vector<std::string> paths = Paths();
    ASSERT_EQ(paths.size(), c.firstAttempts + 1);
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) EXPECT_EQ(paths[i], first) << i;
    EXPECT_EQ(paths.back(), second);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "second handled");
  }
}

// A call whose owner dies on the way still goes out and ends, with its handler or give-up dropped; the in-order
// call behind it goes out as usual, and calls of live owners are handled.
TEST_F(PipelineTest, TheCallbacksOfACallWhoseOwnerDiedAreDropped) {
  const std::string save = std::string(kBasePath) + "users/current/games/data/12/chapter/3";
  struct Case {
    const char* name;
    Reply reply;
    std::size_t attempts;
  } cases[] = {{"answered", Reply::Json("{}"), 1}, {"given up", Reply::Status(503), 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("POST", save, {c.reply});
    server.Route("GET", "/fenkaria/native/quests", {c.reply});
    server.ClearRequests();
    engine::Object& owners = scene.CreateObject("Owners");
    // Both owners sit on one object and only one component is destroyed, so the test shows that
    // callbacks are tied to the component passed in and not to its object.
    engine::Component& dying = owners.AddComponent<engine::Component>();
    engine::Component& living = owners.AddComponent<engine::Component>();
    std::vector<std::string> ran;
    // Each call builds a new lambda that holds a reference to ran itself and a copy of the pointer
    // to the name. The names are string literals, so they outlast the calls.
    auto handler = [&ran](const char* who) { return [&ran, who](const std::string&, int) { ran.push_back(who); }; };
    auto gaveUp = [&ran](const char* who) { return [&ran, who] { ran.push_back(std::string(who) + " gave up"); }; };
    ClientServerManager::SendServerCall<std::string>(dying, Request("quests"), handler("dying"), gaveUp("dying"));
    ClientServerManager::SendServerCallInOrder<std::string>(
        dying, Request("users/current/games/data/12/chapter/3", "POST"), handler("dying save"), gaveUp("dying save"));
    ClientServerManager::SendServerCallInOrder<std::string>(living,
                                                            Request("users/current/games/data/12/chapter/3", "POST"),
                                                            handler("living save"), gaveUp("living save"));
    // The owner is destroyed right after the calls are made and before the scene is pumped, so no
    // callback has run yet.
    scene.Destroy(dying);
    engine::LogCapture log;
    test::RunUntilIdle(scene);
    EXPECT_EQ(server.RequestsTo("/fenkaria/native/quests").size(), c.attempts);
    // The save of the dead owner uses up its attempts too, ahead of the living one: 2 requests
    // when answered and 12 when both give up.
    EXPECT_EQ(server.RequestsTo(save).size(), 2 * c.attempts);
    EXPECT_EQ(ran, (std::vector<std::string>{c.attempts == 1 ? "living save" : "living save gave up"}));
    scene.Destroy(owners);
  }
}

// The counts the program prints at its stop: a call made is ended or still held, and a verb refused makes none.
TEST_F(PipelineTest, TheCallCountsAddUpForEndedAndWaitingCalls) {
  const std::string save = std::string(kBasePath) + "users/current/games/data/12/chapter/3";
  server.Route("POST", save, {Delayed(Reply::Json("{}"), 300)});
  server.Route("GET", "/fenkaria/native/quests", {Reply::Json("{}")});
  server.Route("GET", "/fenkaria/native/profile", {Reply::Status(401)});
  // The counts are static and keep growing from test to test, so only the difference from this
  // starting point means anything.
  const ClientServerManager::CallCounts before = ClientServerManager::Counts();
  auto delta = [&] {
    const ClientServerManager::CallCounts now = ClientServerManager::Counts();
    return std::vector<long>{now.sent - before.sent, now.ended - before.ended, now.waiting - before.waiting,
                             now.endedTwice - before.endedTwice};
  };
  Outcome answered;
  SendText(Request("quests"), answered);
  int refused = 0;
  ClientServerManager::SendServerCall<std::string>(Request("profile"), nullptr, [&] { ++refused; });
  // The unsupported verb is refused before the call is counted, so the sent count below is 4, not
  // 5.
  EXPECT_THROW(SendText(Request("quests", "head"), answered), RequestMethodError);
  for (int i = 0; i < 2; ++i)
    ClientServerManager::SendServerCallInOrder<std::string>(Request("users/current/games/data/12/chapter/3", "POST"),
                                                            nullptr);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return answered.calls == 1 && refused == 1; }));
  // Two ended; the save under way and the one behind it wait.
  EXPECT_EQ(delta(), (std::vector<long>{4, 2, 2, 0}));
  test::RunUntilIdle(scene);
  EXPECT_EQ(delta(), (std::vector<long>{4, 4, 0, 0}));
}

TEST_F(PipelineTest, TheHandlerRunsBeforeTheCallbacksAndAFailingCallbackDoesNotResend) {
  server.Route(
      "GET", "/fenkaria/native/quests",
      {Reply::Json(R"({"callbacks":[{"type":"first","data":{"ui":"a"}},{"type":"second","data":{"ui":"b"}}]})")});
  std::vector<std::string> order;
  ClientServerManager::SendServerCall<BaseRootObject>(Request("quests"), [&](const BaseRootObject& r, int) {
    order.push_back("handler saw " + std::to_string(r.callbacks.size()));
    // Read inside the handler, so 0 shows that the callbacks are queued only after the handler has
    // returned.
    order.push_back("queue holds " + std::to_string(screens.callbacks.size()));
  });
  test::RunUntilIdle(scene);
  EXPECT_EQ(order, (std::vector<std::string>{"handler saw 2", "queue holds 0"}));
  // Both go to the callback queue, in the reply's order, once.
  ASSERT_EQ(screens.callbacks.size(), 2u);
  EXPECT_EQ(screens.callbacks[0].type, "first");
  EXPECT_EQ(screens.callbacks[1].type, "second");
  // Both callbacks arrive as a single list, not as one list each.
  EXPECT_EQ(screens.callbackLists, 1);
  EXPECT_EQ(Paths().size(), 1u);
}

TEST_F(PipelineTest, AThrowingHandlerIsReportedAndNotResent) {
  server.Route("GET", "/fenkaria/native/quests", {Reply::Json(R"({"status":"OK"})")});
  ClientServerManager::SendServerCall<BaseRootObject>(
      Request("quests"), [](const BaseRootObject&, int) { throw std::runtime_error("handler broke"); });
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths().size(), 1u);
  EXPECT_EQ(Banners(), 1);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].body.find("Scripting error: handler broke"), std::string::npos) << reports[0].body;
}

// The handler may have acted (stored a save, applied a purchase) before it threw, whatever it threw: the call is
// reported once and never sent again, for any verb. Only a reply that cannot be read is retried.
TEST_F(PipelineTest, AHandlersOwnFailureIsReportedOnceAndNeverResent) {
  struct Case {
    // Some of these errors are of the kind a bad reply could cause, and one is a plain int that no
    // handler for std::exception would catch. All must be taken as the handler's own failure.
    const char* method;
    std::function<void()> fail;
  } cases[] = {
      {"GET", [] { throw engine::json::ParseError("bad nested text"); }},
      {"POST", [] { throw engine::json::ParseError("bad nested text"); }},
      {"PUT", [] { throw std::invalid_argument("bad nested value"); }},
      {"DELETE", [] { throw 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    server.Route(c.method, "/fenkaria/native/quests",
                 {Reply::Json(R"({"status":"one"})"), Reply::Json(R"({"status":"two"})")});
    server.ClearRequests();
    std::vector<std::string> seen;
    ClientServerManager::SendServerCall<BaseRootObject>(Request("quests", c.method), [&](const BaseRootObject& r, int) {
      seen.push_back(r.status);
      c.fail();
    });
    test::RunUntilIdle(scene);
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
    EXPECT_EQ(Paths().size(), 1u);
    EXPECT_EQ(Reports().size(), 1u);
  }
  // A reply of the wrong kind cannot be read: that is retried, and the handler sees the good one.
  server.Route("GET", "/fenkaria/native/quests", {Reply::Json("[1,2]"), Reply::Json(R"({"status":"two"})")});
  server.ClearRequests();
  std::vector<std::string> seen;
  ClientServerManager::SendServerCall<BaseRootObject>(Request("quests"),
                                                      [&](const BaseRootObject& r, int) { seen.push_back(r.status); });
  test::RunUntilIdle(scene);
  EXPECT_EQ(seen, std::vector<std::string>{"two"});
}

TEST_F(PipelineTest, ATransportFailureEveryTimeReportsAMalformedResponse) {
  server.Route("GET", "/fenkaria/native/quests", {Reply::WithFault(Fault::Drop)});
  Outcome out;
  SendRecord(Request("quests"), out);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Paths().size(), 6u);
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(Banners(), 1);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  // Nothing came back, so the report speaks of a malformed response with status 0, where a spent
  // run of 503 replies is reported as a server error.
  EXPECT_NE(reports[0].body.find("Malformed Response = "), std::string::npos) << reports[0].body;
  EXPECT_NE(reports[0].body.find("Status Code: 0"), std::string::npos) << reports[0].body;
}

TEST(PipelineRules, MalformedReplies) {
  using engine::http::Response;
  // Headers are a list of pairs and not a map, so a reply can carry the same name twice in
  // different capitals, as one case below needs.
  auto reply = [](std::vector<std::pair<std::string, std::string>> headers, std::string body) {
    Response r;
    r.hasReply = true;
    r.status = 200;
    r.headers = std::move(headers);
    r.body = std::move(body);
    return r;
  };
  const std::string miner = "<html><iframe src=x>coin miner</iframe></html>";
  // A reply is malformed when nothing arrived, when it has no content type or no body, or when an
  // HTML page contains the telltale words in any mix of capitals. HTML alone is not enough. One
  // Content-Type value that is exactly application/json is enough to let the page through.
  struct Case {
    const char* name;
    Response response;
    bool malformed;
  } cases[] = {
      {"no reply", Response{}, true},
      {"no content type", reply({}, "{}"), true},
      {"empty body", reply({{"Content-Type", "application/json"}}, ""), true},
      {"json with charset", reply({{"Content-Type", "application/json; charset=utf-8"}}, "{}"), false},
      {"injected page", reply({{"Content-Type", "text/html"}}, miner), true},
      {"injected page in capitals", reply({{"Content-Type", "text/html"}}, "<HTML><IFrame>Coin MINER</IFrame>"), true},
      {"injected page, one value exactly json",
       reply({{"Content-Type", "text/html"}, {"content-type", "application/json"}}, miner), false},
      {"html without the three words", reply({{"Content-Type", "text/html"}}, "<html>hello</html>"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ClientServerManager::IsMalformed(c.response), c.malformed) << c.name;
}

TEST_F(PipelineTest, HostileRepliesNeverCrash) {
  // One hundred thousand open brackets would exhaust the stack of a parser that recurses without a
  // limit. The text has to be turned down as unreadable instead.
  std::string deep(100000, '[');
  // Almost every field has the wrong type, yet the top level is an object, so the handler still
  // gets a record. A wrong field does not make the whole reply unreadable.
  std::string wrongTypes =
      R"({"status":[],"errors":"x","callbacks":{"a":1},"payload":{"token":7,"user":"u","screens":[1,2],)"
      R"("config":{"app":{"update":"yes","localisationUpdatedAt":5},"fallback":{"api":[{"attempt":"1","url":2}]}}}})";
  std::string outOfRange = R"({"payload":{"user":{"id":9999999999,"hard_currency":1e30,"level":-1e30}}})";
  // 1e400 is beyond the largest double, about 1.8e308, so the parser refuses the whole text. The
  // values above, such as 1e30, fit a double but not an int, and that reply is handled.
  std::string beyondDouble = R"({"payload":{"user":{"id":123456789012345678901234567890,"hard_currency":1e400}}})";
  std::string big = R"({"status":"OK","payload":{"preload":{"assets":{"images":[)";
  while (big.size() < 10 * 1024 * 1024) big += R"("https://cdn.example/picture.png",)";
  // The last element is added without a comma, which closes the list as valid JSON. At 34 bytes
  // for each link, 10 MB holds roughly 308,000 images, well above the 100,000 checked below.
  big += R"("last"]}}}})";
  struct Case {
    const char* name;
    std::string body;
    bool handled; // the handler gets a record (else the reply is retried until the budget is spent)
  } cases[] = {
      {"deep nesting", deep, false},
      {"wrong types everywhere", wrongTypes, true},
      {"numbers out of an int's range", outOfRange, true},
      {"numbers beyond a double are not JSON to the parser", beyondDouble, false},
      {"a 10 MB body", big, true},
      {"a top-level array", "[1,2,3]", false},
  };
  for (const auto& c : cases) {
    std::string path = std::string("hostile/") + std::to_string(&c - cases);
    server.Route("GET", kBasePath + path, {Reply::Json(c.body)});
    int calls = 0;
    std::size_t images = 0;
    ClientServerManager::SendServerCall<AppData::RootObject>(Request(path), [&](const AppData::RootObject& r, int) {
      ++calls;
      images = r.payload.preload.assets.images.size();
    });
    test::RunUntilIdle(scene);
    EXPECT_EQ(calls, c.handled ? 1 : 0) << c.name;
    // Only the 10 MB body is larger than this limit; the nested one has 100,000 bytes. The image
    // count shows that the large list was read and not cut short.
    if (c.body.size() > 1024 * 1024) {
      EXPECT_GT(images, 100000u) << c.name;
    }
  }
}

// The same pipeline over the scripted transport, for outcomes a real server
// cannot produce on demand.
TEST(PipelineScripted, ClientErrorStateWithAReplyIsRetriedAndBanneredWithoutAMalformedReport) {
  ScriptedApp scripted;
  engine::http::ScriptedTransport& transport = scripted.transport;
  engine::Scene scene;
  scene.CreateObject("GameManager").AddComponent<GameManager>();
  scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
  test::RecordedScreens screens;

  const std::string url = RestApi::GetAPI_Quests();
  auto broken =
      engine::http::ScriptedTransport::Reply(200, R"({"status":"OK"})", {{"Content-Type", "application/json"}});
  // The reply has a good status and a readable body, so only this flag marks it as failed. The
  // pipeline has to look at it before it trusts the body.
  broken.error = true; // the transfer failed after the status line arrived
  broken.errorMessage = "transfer closed with outstanding read data remaining";
  transport.Script(url, {broken});
  // Reports are given an answer of their own, so one sent by mistake would be recorded and counted
  // below.
  transport.ScriptPrefix(RestApi::API_REPORTING_BASE_URL(), {engine::http::ScriptedTransport::Reply(200, "{}")});

  int calls = 0;
  CSRequestHelper request;
  request.Uri = url;
  request.Method = "GET";
  ClientServerManager::SendServerCall<BaseRootObject>(request, [&](const BaseRootObject&, int) { ++calls; });
  // Five retries at 5 seconds each take 25 seconds of game time, so 40 is enough for the call to
  // be given up.
  scene.RunFor(40);
  int sends = 0, reports = 0;
  // Any request that did not go to the call's own address is counted as a report.
  for (const auto& sent : transport.Sent()) (sent.url == url ? sends : reports)++;
  EXPECT_EQ(sends, 6);
  EXPECT_EQ(reports, 0); // a reply arrived, so it is not reported as malformed
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(screens.networkBanners, 1);
}

TEST_F(PipelineTest, TheGiveUpNotificationRunsOnlyWhenTheBudgetIsSpent) {
  server.Route("GET", "/fenkaria/native/ok", {Reply::Json("{}")});
  server.Route("GET", "/fenkaria/native/down", {Reply::Status(503)});
  server.Route("GET", "/fenkaria/native/garbled", {Reply::WithFault(Fault::InvalidJson)});
  std::vector<std::string> gaveUp;
  for (const char* path : {"ok", "down", "garbled"}) {
    ClientServerManager::SendServerCall<BaseRootObject>(
        Request(path), [](const BaseRootObject&, int) {}, [&gaveUp, path] { gaveUp.push_back(path); });
  }
  test::RunUntilIdle(scene);
  // The calls that fail, "down" and "garbled", wait out their retries at the same time, so the
  // order in which they give up is not fixed. "ok" has to be missing from the list because its
  // handler ran.
  std::sort(gaveUp.begin(), gaveUp.end()); // the calls run side by side and end in either order
  EXPECT_EQ(gaveUp, (std::vector<std::string>{"down", "garbled"}));
}
