/*
 * Drives the curl client, the scripted transport and the local test server, and checks what comes
 * out at both ends. Send takes a request and its completion runs later from Pump, so the tests
 * send first and then pump until a captured variable or the server's record changes. The server
 * records what arrives, which lets a test compare a request as sent with the same request as
 * received. The last group replaces the network with scripted outcomes, so one Pump completes what
 * was sent before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/HttpClient.h"
#include "engine/http/ScriptedTransport.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

namespace engine::http {
namespace {

using testserver::RecordedRequest;
using testserver::Reply;
using testserver::TestServer;
using Fault = Reply::Fault;
using Headers = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

constexpr const char* kJson = "application/json; charset=utf-8";

// Runs frames of the client until `pred` holds. The real-time limit only
// guards against a hang; it does not pace anything.
template <class Pred> bool PumpUntil(HttpClient& client, Pred pred, int realTimeLimitMs = 5000) {
  // steady_clock does not jump when the system time is set, so the limit measures real elapsed
  // time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeLimitMs);
  while (!pred()) {
    // Checked after pred, so a condition met just before the deadline still counts as success.
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Pump();
    // Pump may just have met the condition; the second look avoids waiting when there is nothing
    // left to wait for.
    if (!pred()) client.WaitForActivity(10);
  }
  return true;
}

// Fields without a parameter here, such as the total time limit and the reply size limit, keep the
// defaults of Request; tests that need them set them on the returned value.
Request Req(std::string url, std::string method = "GET", Headers headers = {}, std::string body = {},
            int connectTimeoutSeconds = 60) {
  Request request;
  request.url = std::move(url);
  request.method = std::move(method);
  request.headers = std::move(headers);
  request.body = std::move(body);
  request.connectTimeoutSeconds = connectTimeoutSeconds;
  return request;
}

// Replaces the header list instead of adding to it. The Content-Type that Reply::Json gives is
// still sent, so a type passed here arrives as a second one.
Reply WithHeaders(Reply reply, Headers headers) {
  reply.headers = std::move(headers);
  return reply;
}

Reply Delayed(Reply reply, int ms) {
  reply.delayMs = ms;
  return reply;
}

// Compares names without regard to case. The four-iterator std::equal also compares lengths, so a
// name that merely begins like another does not match.
bool HasHeader(const RecordedRequest& r, std::string_view name) {
  return std::any_of(r.headers.begin(), r.headers.end(), [&](const auto& h) {
    return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  });
}

// Creates the parent folders first, because an ofstream does not and would fail to open without a
// word. The stream is a temporary, so the file is flushed and closed by the end of the statement.
void Put(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---- the real client against the test server ----

class HttpClientTest : public ::testing::Test {
protected:
  void SetUp() override { server.Start(); }

  // Asks for the base URL on each call, because the port changes when a test restarts the server.
  std::string Url(std::string_view path) const { return server.BaseUrl() + std::string(path); }

  // Sends one request and pumps that client until the completion has stored the response. On a
  // time-out the check fails but the test goes on with a default Response, so later checks may
  // fail as well.
  Response Fetch(HttpClient& with, Request request) {
    std::optional<Response> got;
    with.Send(std::move(request), [&](const Response& r) { got = r; });
    EXPECT_TRUE(PumpUntil(with, [&] { return got.has_value(); }));
    return got.value_or(Response{});
  }
  Response Fetch(Request request) { return Fetch(client, std::move(request)); }
  Response Get(std::string_view path) { return Fetch(Req(Url(path))); }

  // Members are destroyed in reverse order: the client goes first, then the server, then the
  // folder the server reads from. Keep this order when adding members.
  test::TempDir tmp;
  TestServer server{tmp.Path() / "content"};
  CurlHttpClient client;
};

TEST_F(HttpClientTest, RequestArrivesAsSent) {
  struct Case {
    std::string method;
    std::string body;
    Headers headers;
  };
  // The explicit length of 7 keeps the zero byte and what follows it; without it the string would
  // end after "a".
  const std::string binary("a\0b\xff\r\n{", 7);
  const std::vector<Case> cases = {
      {"GET", "", {{"X-Token", "abc"}}},
      {"POST", binary, {{"Content-Type", "application/octet-stream"}}},
      {"POST", "{\"untyped\":1}", {}},
      {"PUT", "{\"a\":1}", {{"Content-Type", "application/json"}, {"X-Twice", "1"}, {"X-Twice", "2"}}},
      {"DELETE", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + std::to_string(c.body.size()));
    server.Route(c.method, "/echo", {Reply::Json("{}")});
    // Leaves just this case's request in the record, since the cases share one path and would
    // otherwise add up.
    server.ClearRequests();
    Response response = Fetch(Req(Url("/echo?x=1&y=two"), c.method, c.headers, c.body, 5));
    EXPECT_EQ(response.status, 200) << response.errorMessage;

    auto seen = server.RequestsTo("/echo");
    // ASSERT ends the test on a mismatch, because seen[0] below must not be read from an empty
    // list.
    ASSERT_EQ(seen.size(), 1u);
    const RecordedRequest& r = seen[0];
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, "/echo?x=1&y=two");
    EXPECT_EQ(r.body, c.body);
    for (const auto& [name, value] : c.headers) {
      EXPECT_TRUE(HasHeader(r, name)) << name;
      // Header() gives a single value, so the repeated name is left to the check below, which
      // walks the whole list.
      if (name != "X-Twice") {
        EXPECT_EQ(r.Header(name), value) << name;
      }
    }
    if (c.method == "PUT") {
      Strings twice;
      for (const auto& [name, value] : r.headers)
        if (name == "X-Twice") twice.push_back(value);
      // Repeated headers must arrive as separate entries in the order given, neither merged into
      // one nor swapped.
      EXPECT_EQ(twice, (Strings{"1", "2"}));
    }
    // Nothing of curl's own beyond its usual defaults: no 100-continue, no form type.
    EXPECT_FALSE(HasHeader(r, "Expect"));
    // True for the second and fourth cases. The third is the telling one: it has a body but no
    // type, and must arrive without any.
    const bool typed =
        std::any_of(c.headers.begin(), c.headers.end(), [](const auto& h) { return h.first == "Content-Type"; });
    EXPECT_EQ(HasHeader(r, "Content-Type"), typed);
    EXPECT_EQ(r.Header("Accept"), "*/*");
    EXPECT_NE(r.Header("Accept-Encoding").find("gzip"), std::string::npos);
    EXPECT_FALSE(HasHeader(r, "Cookie"));
  }
}

TEST_F(HttpClientTest, StatusBodyAndRepeatedHeadersComeBack) {
  server.Route("GET", "/multi",
               {WithHeaders(Reply::Json("{\"ok\":true}", 201),
                            {{"Content-Type", "text/plain"}, {"X-Multi", "a"}, {"X-Multi", "b"}})});
  Response response = Get("/multi");
  EXPECT_TRUE(response.hasReply);
  EXPECT_FALSE(response.error);
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "{\"ok\":true}");
  // Lookup ignores case and keeps the order of arrival: the type set by Reply::Json comes before
  // the one added in the route.
  EXPECT_EQ(response.HeaderValues("content-type"), (Strings{kJson, "text/plain"}));
  EXPECT_EQ(response.HeaderValues("X-MULTI"), (Strings{"a", "b"}));
  EXPECT_TRUE(response.HeaderValues("X-Absent").empty());
}

TEST_F(HttpClientTest, FaultsReachTheClientAsOnTheWire) {
  struct Case {
    const char* name;
    Fault fault;
    bool hasReply;
    int status;
    Strings contentTypes;
    Strings bodyHas; // body equals the only entry, or holds each of several
  };
  const std::vector<Case> cases = {
      {"Drop", Fault::Drop, false, 0, {}, {""}},
      {"NoContentType", Fault::NoContentType, true, 200, {}, {"{\"a\":1}"}},
      {"EmptyBody", Fault::EmptyBody, true, 200, {kJson}, {""}},
      {"ProxyHtml400", Fault::ProxyHtml400, true, 400, {"text/html"}, {"<html", "cloudflare", "400"}},
      {"InvalidJson", Fault::InvalidJson, true, 200, {kJson}, {"{not json"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reply reply = Reply::Json("{\"a\":1}");
    reply.fault = c.fault;
    server.Route("GET", std::string("/fault/") + c.name, {reply});
    Response response = Get(std::string("/fault/") + c.name);
    EXPECT_EQ(response.hasReply, c.hasReply);
    // error is the opposite of hasReply here: a 400 page or a body that is not valid JSON is still
    // a reply, and judging it is left to the caller.
    EXPECT_EQ(response.error, !c.hasReply) << response.errorMessage;
    if (!c.hasReply) {
      EXPECT_FALSE(response.errorMessage.empty());
    }
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.HeaderValues("Content-Type"), c.contentTypes);
    // A single entry is an exact match, which lets {""} demand an empty body; a search for ""
    // would succeed in any text.
    if (c.bodyHas.size() == 1) {
      EXPECT_EQ(response.body, c.bodyHas[0]);
    } else {
      for (const auto& part : c.bodyHas) EXPECT_NE(response.body.find(part), std::string::npos) << part;
    }
  }
  // The faults that bypass httplib leave the server serving.
  server.Route("GET", "/after", {Reply::Json("{\"alive\":1}")});
  EXPECT_EQ(Get("/after").body, "{\"alive\":1}");
}

TEST_F(HttpClientTest, RepliesFollowTheAttemptNumber) {
  server.Route("POST", "/retry", {Reply::Status(503), Reply::Status(503), Reply::Json("{\"n\":3}")});
  std::vector<int> statuses;
  // Four sends against three replies: the fourth gets the last one again, so the statuses are 503,
  // 503, 200, 200.
  for (int i = 0; i < 4; ++i) statuses.push_back(Fetch(Req(Url("/retry"), "POST", {}, "{}")).status);
  EXPECT_EQ(statuses, (std::vector<int>{503, 503, 200, 200}));
  std::vector<int> attempts;
  for (const auto& r : server.RequestsTo("/retry")) attempts.push_back(r.attempt);
  // The attempt number starts at 0 and keeps rising after the list of replies has run out.
  EXPECT_EQ(attempts, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(HttpClientTest, SlowServerWithinTheLimitsCompletes) {
  // The connect limit covers connecting only and the stall limit only silence
  // longer than itself: a reply 200 ms late is not a time-out.
  CurlHttpClient strict({.lowSpeedLimitBytesPerSecond = 1, .lowSpeedTimeSeconds = 1});
  server.Route("GET", "/slow", {Delayed(Reply::Json("{\"late\":1}"), 200)});
  Request request = Req(Url("/slow"));
  request.connectTimeoutSeconds = 1;
  Response response = Fetch(strict, request);
  EXPECT_FALSE(response.error) << response.errorMessage;
  EXPECT_EQ(response.body, "{\"late\":1}");
}

TEST_F(HttpClientTest, StalledTransferFailsWithATimeout) {
  CurlHttpClient strict({.lowSpeedLimitBytesPerSecond = 1, .lowSpeedTimeSeconds = 1});
  // The reply would take 10 s, longer than the 5 s of PumpUntil, so the test passes only if the
  // client gives up by itself.
  server.Route("GET", "/stall", {Delayed(Reply::Json("{}"), 10000)});
  Response response = Fetch(strict, Req(Url("/stall")));
  EXPECT_TRUE(response.error);
  EXPECT_FALSE(response.hasReply);
  EXPECT_NE(response.errorMessage.find("timeout"), std::string::npos) << response.errorMessage;
}

// A server that holds a call open (trickling, or answering late) cannot hold it for good: a request may limit its
// whole exchange, and set its own speed floor.
TEST_F(HttpClientTest, ARequestsOwnLimitsEndAHeldTransferAsATimeout) {
  server.Route("GET", "/late", {Delayed(Reply::Json("{}"), 3000)});
  Request whole = Req(Url("/late"));
  whole.totalTimeoutSeconds = 1;
  const auto start = std::chrono::steady_clock::now();
  Response response = Fetch(std::move(whole));
  EXPECT_TRUE(response.error);
  EXPECT_NE(response.errorMessage.find("timeout"), std::string::npos) << response.errorMessage;
  // The limit is 1 s and the reply is due after 3 s; ending before 2.5 s shows that the limit, not
  // the reply, ended the transfer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));

  // The fixture's client was made with default options and this request sets no total limit, so
  // the time-out has to come from the floor: below 1024 bytes per second for 1 s, which a silent
  // server is.
  Request floor = Req(Url("/late"));
  floor.lowSpeedBytesPerSecond = 1024;
  floor.lowSpeedSeconds = 1;
  response = Fetch(std::move(floor));
  EXPECT_TRUE(response.error);
  EXPECT_NE(response.errorMessage.find("timeout"), std::string::npos) << response.errorMessage;
}

TEST_F(HttpClientTest, TransportFailuresHaveNoReply) {
  TestServer gone;
  gone.Start();
  const std::string deadUrl = gone.BaseUrl() + "/x";
  // A server that was started and stopped leaves an address where nothing listens any more, with
  // no need for a fixed port number.
  gone.Stop();
  // One refused connection, one string that has no scheme, and two schemes other than HTTP.
  for (const std::string& url :
       {deadUrl, std::string("not a url"), std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x")}) {
    SCOPED_TRACE(url);
    Response response = Fetch(Req(url));
    EXPECT_TRUE(response.error);
    EXPECT_FALSE(response.hasReply);
    EXPECT_FALSE(response.errorMessage.empty());
    // curl can handle file URLs by itself, so this also checks that no file content came back.
    EXPECT_TRUE(response.body.empty());
  }
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToFiveOverHttpOnly) {
  // Both replies carry X-From, with different values, to tell whose headers the client kept.
  server.Route("GET", "/old", {WithHeaders(Reply::Status(302), {{"Location", "/new"}, {"X-From", "old"}})});
  server.Route("GET", "/new", {WithHeaders(Reply::Json("{\"new\":1}"), {{"X-From", "new"}})});
  server.Route("GET", "/loop", {WithHeaders(Reply::Status(302), {{"Location", "/loop"}})});
  server.Route("GET", "/out", {WithHeaders(Reply::Status(302), {{"Location", "file:///etc/hostname"}})});

  Response moved = Get("/old");
  EXPECT_FALSE(moved.error) << moved.errorMessage;
  EXPECT_EQ(moved.status, 200);
  EXPECT_EQ(moved.body, "{\"new\":1}");
  EXPECT_EQ(moved.HeaderValues("X-From"), (Strings{"new"})); // the final response's headers only

  Response looping = Get("/loop");
  EXPECT_TRUE(looping.error);
  EXPECT_EQ(server.RequestsTo("/loop").size(), 6u); // the first and five redirects

  Response out = Get("/out");
  EXPECT_TRUE(out.error);
  // The redirect reply did arrive, so its own body is accepted as well as an empty one; the text
  // of the file would be neither.
  EXPECT_TRUE(out.body.empty() || out.body == "{}");
}

// A request with a body follows only the redirects that keep its verb and body; the others would send it on
// as a GET without it, so they fail and the caller's retry rules apply.
TEST_F(HttpClientTest, ARequestWithABodyFollowsOnlyRedirectsThatKeepIt) {
  // Each verb has its own answer at the target: a redirect followed as a GET would bring back
  // "saved":0 and fail the body check.
  server.Route("POST", "/saved", {Reply::Json(R"({"saved":1})")});
  server.Route("PUT", "/saved", {Reply::Json(R"({"saved":1})")});
  server.Route("GET", "/saved", {Reply::Json(R"({"saved":0})")});
  struct Case {
    const char* method;
    int status;
    bool followed;
  } cases[] = {
      {"POST", 301, false}, {"POST", 302, false}, {"POST", 303, false}, {"POST", 307, true},
      {"POST", 308, true},  {"PUT", 302, false},  {"PUT", 307, true},   {"DELETE", 303, false},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.method) + " " + std::to_string(c.status);
    server.Route(c.method, "/save", {Reply::Redirect(c.status, "/saved")});
    // Without this, the requests of earlier followed cases would still be in arrived.
    server.ClearRequests();
    Request request = Req(Url("/save"), c.method);
    // DELETE gets a body too, which is why its 303 counts as a redirect that would lose something.
    request.body = R"({"data":{"game_id":12}})";
    const Response response = Fetch(std::move(request));
    const auto arrived = server.RequestsTo("/saved");
    if (c.followed) {
      EXPECT_FALSE(response.error) << where << ": " << response.errorMessage;
      EXPECT_EQ(response.status, 200) << where;
      EXPECT_EQ(response.body, R"({"saved":1})") << where;
      ASSERT_EQ(arrived.size(), 1u) << where;
      EXPECT_EQ(arrived[0].method, c.method) << where;
      EXPECT_EQ(arrived[0].body, R"({"data":{"game_id":12}})") << where;
    } else {
      EXPECT_TRUE(response.error) << where;
      EXPECT_NE(response.errorMessage.find("redirect"), std::string::npos) << where;
      EXPECT_TRUE(arrived.empty()) << where; // nothing went on without its body
    }
  }
  // Five redirects kept, the sixth refused, as for every request.
  server.Route("POST", "/loop", {Reply::Redirect(307, "/loop")});
  Request looping = Req(Url("/loop"), "POST");
  looping.body = "x";
  EXPECT_TRUE(Fetch(std::move(looping)).error);
  EXPECT_EQ(server.RequestsTo("/loop").size(), 6u);
  server.Route("POST", "/out", {Reply::Redirect(307, "ftp://127.0.0.1/x")});
  Request out = Req(Url("/out"), "POST");
  out.body = "x";
  EXPECT_TRUE(Fetch(std::move(out)).error);
}

// The server sends the packed bytes as they stand, with a header naming the encoding, and the
// client must hand over the unpacked text. The data holds zero bytes, so the string needs its
// explicit length.
TEST_F(HttpClientTest, CompressedRepliesAreDecoded) {
  // gzip of {"zipped":true}
  const std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\xaa\xca\x2c\x28\x48\x4d\x51\xb2\x2a\x29"
                         "\x2a\x4d\xad\x05\x00\x84\x28\xbc\x08\x0f\x00\x00\x00",
                         35);
  server.Route("GET", "/zipped", {WithHeaders(Reply::Json(gzip), {{"Content-Encoding", "gzip"}})});
  EXPECT_EQ(Get("/zipped").body, "{\"zipped\":true}");
}

// A reply beyond the request's limit, counted after decompression, ends the transfer as an error instead of
// taking the memory: a plain body, and 4 KiB of gzip that decode to 4 MiB.
TEST_F(HttpClientTest, AReplyBeyondItsLimitIsAnErrorEvenWhenCompressed) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/assets/zeros-4MiB.gz", std::ios::binary);
  const std::string bomb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The packed body must be far below the 1 MiB limit used later, or the error could come from the
  // size on the wire and prove nothing about the unpacked size.
  ASSERT_LT(bomb.size(), 8192u);
  server.Route("GET", "/bomb", {WithHeaders(Reply::Json(bomb), {{"Content-Encoding", "gzip"}})});
  server.Route("GET", "/large", {Reply::Json(std::string(3u << 20, 'x'))});
  // 1u << 20 is 1 MiB. The last row sets the limit to the exact size of the body, 3 MiB: a reply
  // equal to its limit is accepted, and one byte more would be too many.
  struct Case {
    const char* path;
    std::size_t limit;
    bool error;
  } cases[] = {
      {"/bomb", 1u << 20, true},
      {"/bomb", 8u << 20, false},
      {"/large", 1u << 20, true},
      {"/large", 3u << 20, false},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.path) + " within " + std::to_string(c.limit);
    Request request = Req(Url(c.path));
    request.maxReplyBytes = c.limit;
    const Response response = Fetch(std::move(request));
    EXPECT_EQ(response.error, c.error) << where << ": " << response.errorMessage;
    if (c.error) {
      EXPECT_NE(response.errorMessage.find("larger than"), std::string::npos) << where;
      // What arrived before the limit was hit is thrown away, so a caller cannot mistake a cut-off
      // body for a whole one.
      EXPECT_TRUE(response.body.empty()) << where;
    } else {
      // One bound serves both accepted rows: the plain body is exactly 3 MiB and the unpacked one
      // 4 MiB.
      EXPECT_GE(response.body.size(), 3u << 20) << where;
    }
  }
  EXPECT_EQ(Request{}.maxReplyBytes, std::size_t{64} << 20); // every request has a limit
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsDropped) {
  LogCapture log;
  server.Route("GET", "/h", {Reply::Json("{}")});
  // Written out unchanged, this value would end the X-Bad line and begin a header line of its own.
  Response response = Fetch(Req(Url("/h"), "GET", {{"X-Bad", "a\r\nX-Injected: 1"}, {"X-Good", "1"}}));
  EXPECT_EQ(response.status, 200);
  auto seen = server.RequestsTo("/h");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Header("X-Good"), "1");
  EXPECT_FALSE(HasHeader(seen[0], "X-Injected"));
  // The whole header goes, not just the part after the line break.
  EXPECT_FALSE(HasHeader(seen[0], "X-Bad"));
  EXPECT_TRUE(log.Contains("X-Bad"));
  // The warning names the header but leaves out its value.
  EXPECT_FALSE(log.Contains("X-Injected"));
}

TEST_F(HttpClientTest, SeveralRequestsInFlightCompleteWithTheirOwnReplies) {
  constexpr int kCount = 5;
  // With 5 replies of 150 ms the bound below is 600 ms: in turn they would take at least 750 ms,
  // side by side a little over 150 ms.
  constexpr int kDelayMs = 150;
  for (int i = 0; i < kCount; ++i)
    server.Route("GET", "/slot/" + std::to_string(i), {Delayed(Reply::Json(std::to_string(i)), kDelayMs)});
  std::vector<std::string> bodies(kCount);
  int done = 0;
  const auto start = std::chrono::steady_clock::now();
  // The completions run after this loop has ended, so i is captured by value; by reference they
  // would not get their own slot number.
  for (int i = 0; i < kCount; ++i)
    client.Send(Req(Url("/slot/" + std::to_string(i))), [&, i](const Response& r) {
      bodies[i] = r.body;
      ++done;
    });
  // Counted before any Pump: a request is in flight from the moment Send returns.
  EXPECT_EQ(client.InFlight(), static_cast<std::size_t>(kCount));
  ASSERT_TRUE(PumpUntil(client, [&] { return done == kCount; }));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(bodies, (Strings{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(client.InFlight(), 0u);
  // One after the other would take kCount delays.
  EXPECT_LT(elapsed, std::chrono::milliseconds(kDelayMs * (kCount - 1)));
}

TEST_F(HttpClientTest, CompletionMaySendAgain) {
  server.Route("GET", "/first", {Reply::Status(503)});
  server.Route("GET", "/second", {Reply::Json("{\"second\":1}")});
  std::vector<std::string> journal;
  client.Send(Req(Url("/first")), [&](const Response& first) {
    journal.push_back("first " + std::to_string(first.status));
    client.Send(Req(Url("/second")), [&](const Response& second) { journal.push_back(second.body); });
    // The count is 1 and not 2: the request whose completion is running has already left it, while
    // the one just sent is in it.
    journal.push_back(client.InFlight() == 1 ? "resent" : "not resent");
  });
  ASSERT_TRUE(PumpUntil(client, [&] { return journal.size() == 3; }));
  EXPECT_EQ(journal, (Strings{"first 503", "resent", "{\"second\":1}"}));
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
  server.Route("GET", "/slow", {Delayed(Reply::Json("{}"), 50)});
  server.Route("GET", "/later", {Delayed(Reply::Json("{}"), 120)}); // lands after every /slow would have
  server.Route("GET", "/fast", {Reply::Json("{}")});
  int cancelledRuns = 0;

  // Before it started, once the server has it, and from another request's completion.
  RequestId early = client.Send(Req(Url("/slow")), [&](const Response&) { ++cancelledRuns; });
  client.Cancel(early);
  // No Pump has run yet, so this request is dropped before it reaches the server.
  EXPECT_EQ(client.InFlight(), 0u);

  RequestId midway = client.Send(Req(Url("/slow")), [&](const Response&) { ++cancelledRuns; });
  // The one request the server sees here is midway's, because the early one never went out.
  ASSERT_TRUE(PumpUntil(client, [&] { return server.RequestsTo("/slow").size() == 1; }));
  client.Cancel(midway);

  RequestId fromCompletion = client.Send(Req(Url("/slow")), [&](const Response&) { ++cancelledRuns; });
  // /fast has no delay, so its completion runs while fromCompletion is still waiting out its 50
  // ms.
  client.Send(Req(Url("/fast")), [&](const Response&) { client.Cancel(fromCompletion); });

  bool laterDone = false;
  client.Send(Req(Url("/later")), [&](const Response&) { laterDone = true; });
  ASSERT_TRUE(PumpUntil(client, [&] { return laterDone; }));
  EXPECT_EQ(cancelledRuns, 0);
  EXPECT_EQ(client.InFlight(), 0u);
  client.Cancel(midway); // cancelling again, or something finished, is harmless
}

// A completion given with an owner is dropped once the owner has died; the reply still comes, and others run.
TEST_F(HttpClientTest, ACompletionWhoseOwnerDiedIsDropped) {
  server.Route("GET", "/slow", {Delayed(Reply::Json("{}"), 50)});
  Scene scene;
  Object& object = scene.CreateObject("Owners");
  Component& gone = object.AddComponent<Component>();
  Component& kept = object.AddComponent<Component>();
  Strings ran;
  client.Send(gone, Req(Url("/slow")), [&](const Response&) { ran.push_back("gone"); });
  client.Send(kept, Req(Url("/slow")), [&](const Response&) { ran.push_back("kept"); });
  client.Send(object, Req(Url("/slow")), [&](const Response&) { ran.push_back("object"); });
  // Destroys one component only; its object and its sibling live on, so the completions they own
  // must still run.
  scene.Destroy(gone);
  // Waits for the count and not for ran, because a dropped completion leaves no trace there.
  ASSERT_TRUE(PumpUntil(client, [&] { return client.InFlight() == 0; }));
  EXPECT_EQ(server.RequestsTo("/slow").size(), 3u);
  // Three replies with the same delay may finish in any order, so the names are sorted before
  // comparing.
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (Strings{"kept", "object"}));
}

TEST_F(HttpClientTest, ThrowingCompletionIsLoggedAndOthersStillRun) {
  LogCapture log;
  server.Route("GET", "/a", {Reply::Json("{}")});
  bool secondRan = false;
  // An exception that got out of Pump would end the test body too; the client has to catch it
  // around the completion and carry on with the next one.
  client.Send(Req(Url("/a")), [](const Response&) { throw std::runtime_error("boom"); });
  client.Send(Req(Url("/a")), [&](const Response&) { secondRan = true; });
  ASSERT_TRUE(PumpUntil(client, [&] { return secondRan && client.InFlight() == 0; }));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(HttpClientTest, CompletionsRunOnlyInsidePump) {
  bool ran = false;
  // Even a request that cannot start must not complete inside Send, or the caller's completion
  // would run before Send had returned an id.
  client.Send(Req("not a url"), [&](const Response&) { ran = true; });
  client.Send(Req(Url("/x")), [&](const Response&) { ran = true; });
  EXPECT_FALSE(ran);
  // Waiting may notice that a request has failed, but delivering the outcome is left to Pump.
  client.WaitForActivity(10);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(PumpUntil(client, [&] { return ran; }));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsItsRequestsSilently) {
  server.Route("GET", "/slow", {Delayed(Reply::Json("{}"), 100)});
  bool ran = false;
  {
    CurlHttpClient shortLived;
    shortLived.Send(Req(Url("/slow")), [&](const Response&) { ran = true; });
    ASSERT_TRUE(PumpUntil(shortLived, [&] { return !server.RequestsTo("/slow").empty(); }));
    // Not pumped after this, so the client is destroyed with one request at the server and another
    // whose failure has not been delivered.
    shortLived.Send(Req("not a url"), [&](const Response&) { ran = true; });
  }
  // ran outlives the client, so a completion called from its destructor would show here.
  EXPECT_FALSE(ran);
}

// ---- the test server itself ----

class TestServerTest : public HttpClientTest {};

TEST_F(TestServerTest, ServesTheContentFolderAndNothingOutsideIt) {
  Put(tmp.Path() / "content" / "a" / "b.json", "{\"file\":true}");
  // Lies beside the content folder, not in it. Its text contains the word "secret", which the
  // search in the loop below looks for in each body.
  Put(tmp.Path() / "secret.json", "{\"secret\":true}");
  // The link sits inside the folder but leads out of it, so checking the request path alone would
  // not be enough to refuse it.
  std::filesystem::create_symlink(tmp.Path() / "secret.json", tmp.Path() / "content" / "link.json");

  struct Case {
    std::string method;
    std::string path;
    int status;
    std::string body; // "" for the not-found body
  };
  // Request paths leave out the .json ending: /a/b is the file content/a/b.json. %2e stands for a
  // dot and %2f for a slash, so /a%2f..%2f..%2fsecret decodes to /a/../../secret, which climbs out
  // of the folder.
  const std::vector<Case> cases = {
      {"GET", "/a/b", 200, "{\"file\":true}"},
      {"POST", "/a/b?x=1", 200, "{\"file\":true}"},
      {"GET", "/%2e%2e/secret", 404, ""},
      {"GET", "/a/%2e%2e/%2e%2e/secret", 404, ""},
      {"GET", "/a%2f..%2f..%2fsecret", 404, ""},
      {"GET", "/link", 404, ""},
      {"GET", "/a", 404, ""},
      {"GET", "/a/", 404, ""},
      {"GET", "/missing", 404, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    Response response = Fetch(Req(Url(c.path), c.method));
    EXPECT_EQ(response.status, c.status);
    // The not-found reply has the JSON type as well.
    EXPECT_EQ(response.HeaderValues("Content-Type"), (Strings{kJson}));
    if (c.status == 200) {
      EXPECT_EQ(response.body, c.body);
    }
    EXPECT_EQ(response.body.find("secret"), std::string::npos);
  }
  // A route wins over the file.
  server.Route("GET", "/a/b", {Reply::Json("{\"route\":true}")});
  EXPECT_EQ(Get("/a/b").body, "{\"route\":true}");
  // The route was set for GET, so a PUT to the same path still gets the file.
  EXPECT_EQ(Fetch(Req(Url("/a/b"), "PUT")).body, "{\"file\":true}");
}

// A document's path gives its successive replies in turn, whatever the method, the last one repeating; a reply
// damaged by chaos is not used up.
TEST_F(TestServerTest, ADocumentPathGivesItsSuccessiveRepliesAndTheLastRepeats) {
  // The plain name is the first reply and the number in the others is their turn, starting from 2.
  Put(tmp.Path() / "content" / "s" / "play.json", "{\"n\":1}");
  Put(tmp.Path() / "content" / "s" / "play.2.json", "{\"n\":2}");
  Put(tmp.Path() / "content" / "s" / "play.3.json", "{\"n\":3}");
  Put(tmp.Path() / "content" / "s" / "play.5.json", "{\"n\":5}"); // after a gap: never reached
  Put(tmp.Path() / "content" / "one.json", "{\"one\":1}");
  Strings bodies;
  // The turn is kept per path and not per method: PUT, GET and PUT take documents 1, 2 and 3, and
  // the last two requests get 3 again.
  for (const char* method : {"PUT", "GET", "PUT", "PUT", "POST"})
    bodies.push_back(Fetch(Req(Url("/s/play"), method)).body);
  EXPECT_EQ(bodies, (Strings{"{\"n\":1}", "{\"n\":2}", "{\"n\":3}", "{\"n\":3}", "{\"n\":3}"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get("/one").body, "{\"one\":1}");

  Put(tmp.Path() / "content" / "t.json", "{\"t\":1}");
  Put(tmp.Path() / "content" / "t.2.json", "{\"t\":2}");
  // At 1.0 none of the four replies below may count as given. Had one counted, the first Get after
  // chaos is switched off would return "t":2. Their results are ignored, since a damaged reply may
  // be an error or a broken body.
  server.SetChaos(3, 1.0);
  for (int i = 0; i < 4; ++i) Fetch(Req(Url("/t")));
  server.SetChaos(0, 0);
  EXPECT_EQ(Get("/t").body, "{\"t\":1}");
  EXPECT_EQ(Get("/t").body, "{\"t\":2}");
}

TEST_F(TestServerTest, RecordsEveryRequest) {
  server.Route("POST", "/r", {Reply::Json("{}")});
  Fetch(Req(Url("/r?q=1"), "POST", {{"X-Session", "s1"}}, "one"));
  // Nothing answers this path with content, yet the request is recorded like the others.
  Fetch(Req(Url("/other")));
  Fetch(Req(Url("/r"), "POST", {}, "two"));

  auto all = server.Requests();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].path, "/r");
  EXPECT_EQ(all[0].target, "/r?q=1");
  EXPECT_EQ(all[0].Header("x-session"), "s1");
  // A missing header reads as empty text, so Header() cannot tell it from an empty value;
  // HasHeader can.
  EXPECT_EQ(all[0].Header("X-Missing"), "");
  EXPECT_FALSE(HasHeader(all[0], "REMOTE_ADDR")); // httplib's own additions are not requests' headers
  EXPECT_EQ(all[1].path, "/other");
  auto toR = server.RequestsTo("/r");
  ASSERT_EQ(toR.size(), 2u);
  EXPECT_EQ(toR[1].body, "two");
  // The count belongs to the route: the request to /other in between does not raise it.
  EXPECT_EQ(toR[1].attempt, 1);

  server.ClearRequests();
  EXPECT_TRUE(server.Requests().empty());
  Fetch(Req(Url("/r"), "POST"));
  EXPECT_EQ(server.RequestsTo("/r").at(0).attempt, 2); // counting goes on
  server.Route("POST", "/r", {Reply::Json("{}")});
  Fetch(Req(Url("/r"), "POST"));
  EXPECT_EQ(server.RequestsTo("/r").at(1).attempt, 0); // a new route starts again
}

TEST_F(TestServerTest, HandlerRouteGetsTheRecordedRequest) {
  // The handler picks its reply by attempt: "x" is attempt 0 and gets the 503, "y" is attempt 1
  // and is echoed back.
  server.Route("PUT", "/h", [](const RecordedRequest& r) {
    if (r.attempt == 0) return Reply::Status(503);
    return Reply::Json("{\"echo\":\"" + r.body + "\",\"attempt\":" + std::to_string(r.attempt) + "}");
  });
  // The return type is spelled out because the body has no return statement to deduce it from. An
  // exception from a handler reaches the client as a 500.
  server.Route("GET", "/throws", [](const RecordedRequest&) -> Reply { throw std::runtime_error("no"); });
  EXPECT_EQ(Fetch(Req(Url("/h"), "PUT", {}, "x")).status, 503);
  EXPECT_EQ(Fetch(Req(Url("/h"), "PUT", {}, "y")).body, "{\"echo\":\"y\",\"attempt\":1}");
  EXPECT_EQ(Get("/throws").status, 500);
}

TEST_F(TestServerTest, StopsPromptlyWithOpenConnections) {
  server.Route("GET", "/k", {Reply::Json("{}")});
  Get("/k"); // the client keeps the connection open
  // A Stop that waited for this reply would take 10 s, far beyond the 1 s allowed below.
  server.Route("GET", "/pending", {Delayed(Reply::Json("{}"), 10000)});
  // A null completion is accepted: the request runs and its outcome is reported to nobody.
  client.Send(Req(Url("/pending")), nullptr);
  ASSERT_TRUE(PumpUntil(client, [&] { return !server.RequestsTo("/pending").empty(); }));
  const auto start = std::chrono::steady_clock::now();
  server.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  // Restarting serves again, on a fresh port.
  server.Start();
  // The route set before the stop still answers, and the client has to open a new connection, as
  // the one it kept led to the old port.
  EXPECT_EQ(Get("/k").status, 200);
}

// ---- the app's client and the frame loop ----

TEST(HttpAppClientTest, MadeOnFirstUseAndPumpedBeforeTheHttpHooks) {
  test::TempDir tmp;
  AppSettings settings;
  settings.dataDir = tmp.Path();
  App app(settings);
  // This accessor looks without creating; GetHttpClient() below is what makes the client.
  EXPECT_EQ(app.HttpClientIfCreated(), nullptr);
  EXPECT_NE(dynamic_cast<CurlHttpClient*>(&app.GetHttpClient()), nullptr);

  auto transport = std::make_unique<ScriptedTransport>();
  // Taken before the move, since the app owns the transport afterwards and the unique_ptr here is
  // left empty.
  ScriptedTransport& scripted = *transport;
  app.SetHttpClient(std::move(transport));
  EXPECT_EQ(app.HttpClientIfCreated(), &scripted);
  scripted.Script("http://game/x", {ScriptedTransport::Reply(200)});

  Scene scene;
  std::vector<std::string> journal;
  // The two hooks mark the phases on either side, so the journal shows where in the frame the
  // completion ran.
  scene.AddFrameHook(FramePhase::Tweens, [&] { journal.push_back("tweens"); });
  scene.AddFrameHook(FramePhase::Http, [&] { journal.push_back("http hook"); });
  app.GetHttpClient().Send(Req("http://game/x"), [&](const Response&) { journal.push_back("completion"); });
  // One Tick is enough: it pumps the app's client after the Tweens hooks and before the Http
  // hooks, so a hook of that phase already sees the results of this frame.
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, (Strings{"tweens", "completion", "http hook"}));
}

// ---- the scripted transport ----

class HttpScriptedTransportTest : public ::testing::Test {
protected:
  // Sends and pumps once; the outcome, or nothing when it did not complete.
  std::optional<Response> Once(Request request) {
    std::optional<Response> got;
    transport.Send(std::move(request), [&](const Response& r) { got = r; });
    // A scripted outcome needs no time, so one Pump is enough; an empty result would mean that the
    // completion did not run.
    transport.Pump();
    return got;
  }
  ScriptedTransport transport;
};

TEST_F(HttpScriptedTransportTest, OutcomesComeInOrderAndTheLastRepeats) {
  transport.Script("http://s/a", {ScriptedTransport::Reply(503), ScriptedTransport::TransportError("reset"),
                                  ScriptedTransport::Reply(200, "{}", {{"Content-Type", "application/json"}})});
  Strings seen;
  for (int i = 0; i < 5; ++i) {
    auto r = Once(Req("http://s/a"));
    ASSERT_TRUE(r);
    seen.push_back(r->hasReply ? std::to_string(r->status) + " " + r->body : "error " + r->errorMessage);
  }
  // Five sends for three outcomes: the third fills the last three places. A 503 without a body
  // leaves the trailing space in "503 ".
  EXPECT_EQ(seen, (Strings{"503 ", "error reset", "200 {}", "200 {}", "200 {}"}));
  auto last = Once(Req("http://s/a"));
  EXPECT_EQ(last->HeaderValues("content-type"), (Strings{"application/json"}));
  EXPECT_FALSE(last->error);
}

TEST_F(HttpScriptedTransportTest, UnscriptedUrlIsATransportError) {
  transport.Script("http://s/a", {ScriptedTransport::Reply(200)});
  auto r = Once(Req("http://s/a?x"));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->hasReply);
  EXPECT_TRUE(r->error);
  EXPECT_EQ(r->errorMessage, "no script for http://s/a?x");
}

TEST_F(HttpScriptedTransportTest, ExactUrlsWinThenRulesInOrder) {
  transport.ScriptPrefix("http://s/", {ScriptedTransport::Reply(201)});
  transport.ScriptMatching([](const Request& r) { return r.method == "POST"; }, {ScriptedTransport::Reply(202)});
  transport.Script("http://s/exact", {ScriptedTransport::Reply(200)});
  // The prefix, the POST rule and the exact URL all fit this request; the exact one wins although
  // it was scripted last.
  EXPECT_EQ(Once(Req("http://s/exact", "POST"))->status, 200);
  // The prefix and the POST rule both fit, and the prefix was added first, so the status is 201
  // and not 202.
  EXPECT_EQ(Once(Req("http://s/other", "POST"))->status, 201);
  EXPECT_EQ(Once(Req("http://elsewhere/", "POST"))->status, 202);
  // A GET outside the prefix fits neither rule and ends like an unscripted URL.
  EXPECT_TRUE(Once(Req("http://elsewhere/"))->error);
}

TEST_F(HttpScriptedTransportTest, RecordsEveryRequestSent) {
  transport.Send(Req("http://s/1", "POST", {{"X-A", "1"}}, std::string("b\0dy", 4), 7), nullptr);
  // Requests are recorded by Send, so neither the missing script nor the Cancel that follows takes
  // one off the list.
  RequestId cancelled = transport.Send(Req("http://s/2", "DELETE"), nullptr);
  transport.Cancel(cancelled);
  transport.Pump();
  const auto& sent = transport.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].url, "http://s/1");
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].headers, (Headers{{"X-A", "1"}}));
  EXPECT_EQ(sent[0].body, std::string("b\0dy", 4));
  EXPECT_EQ(sent[0].connectTimeoutSeconds, 7);
  EXPECT_EQ(sent[1].method, "DELETE");
  transport.ClearSent();
  EXPECT_TRUE(transport.Sent().empty());
}

TEST_F(HttpScriptedTransportTest, CompletesOnPumpInSendOrderNeverInsideSend) {
  transport.ScriptPrefix("http://s/", {ScriptedTransport::Reply(200)});
  Strings journal;
  transport.Send(Req("http://s/a"), [&](const Response&) {
    journal.push_back("a");
    transport.Send(Req("http://s/c"), [&](const Response&) { journal.push_back("c"); });
  });
  transport.Send(Req("http://s/b"), [&](const Response&) { journal.push_back("b"); });
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(transport.InFlight(), 2u);
  transport.Pump();
  EXPECT_EQ(journal, (Strings{"a", "b"})); // c was sent during this Pump: it waits for the next
  EXPECT_EQ(transport.InFlight(), 1u);
  transport.Pump();
  EXPECT_EQ(journal, (Strings{"a", "b", "c"}));
  EXPECT_EQ(transport.InFlight(), 0u);
}

TEST_F(HttpScriptedTransportTest, CancelledRequestsNeverCompleteNorUseAnOutcome) {
  // 1 and 2 are markers, not real status codes: they show which outcome a request used.
  transport.Script("http://s/a", {ScriptedTransport::Reply(1), ScriptedTransport::Reply(2)});
  Strings journal;
  RequestId before = transport.Send(Req("http://s/a"), [&](const Response&) { journal.push_back("before"); });
  transport.Cancel(before);
  // Declared ahead because the completion below names a request that is sent after it. It is
  // captured by reference, so it holds the real id by the time Pump runs.
  RequestId second = 0;
  transport.Send(Req("http://s/a"), [&](const Response& r) {
    journal.push_back("first " + std::to_string(r.status));
    transport.Cancel(second); // completes in this same Pump: must not run
  });
  second = transport.Send(Req("http://s/a"), [&](const Response&) { journal.push_back("second"); });
  transport.Pump();
  EXPECT_EQ(journal, (Strings{"first 1"}));
  // The one completed request used outcome 1 and the two cancelled ones used none, so outcome 2 is
  // still there.
  EXPECT_EQ(Once(Req("http://s/a"))->status, 2);
  EXPECT_EQ(transport.InFlight(), 0u);
}

} // namespace
} // namespace engine::http
