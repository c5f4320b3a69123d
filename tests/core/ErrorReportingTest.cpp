/*
 * Compares the error reports that ErrorReporting builds, and the requests it posts, with exact
 * expected text. The fixture directs Config to a local test server, fills the headless device with
 * fixed values and creates a GameManager, whose player data supplies the user ID and token. Tests
 * of the text builders just compare strings, while tests of sending run the scene until it is idle
 * and then read what the server recorded. The last test uses recorded screens instead, to follow
 * the low storage dialog and its answers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/json/Json.h"
#include "engine/ui/Button.h"
#include "support/Pump.h"
#include "support/RecordedScreens.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;

namespace {

// Starts with the service path that Config adds to the server URL set in the fixture, so both have
// to change together.
constexpr const char* kReportPath = "/fenkaria/native/logs/track/critical";

class ErrorReportingTest : public ::testing::Test {
protected:
  // The server is started before its base URL is read and handed to Config. The device values are
  // fixed here because Footer spells them out word for word.
  ErrorReportingTest() : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}) {
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    root = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    app.Headless()->model = "Pixel 7";
    app.Headless()->operatingSystem = "Android OS 14 / API-34";
    app.Headless()->appVersion = "2.3.4";
    app.Headless()->deviceId = "device-0123456789";
  }
  // The URL is shared by the whole process and would otherwise still point to a server that is
  // gone.
  ~ErrorReportingTest() override { Config::SetServerUrl(""); }

  // Writes the profile directly, without a sign-in request. A missing token and an empty one are
  // different inputs here, which is why the parameter is optional.
  void SignIn(int id, std::optional<std::string> token) {
    UserProfile user;
    user.UserID = id;
    user.UDID = "udid-9876543210";
    user.AuthToken = std::move(token);
    root->gameData->User = user;
  }
  // What the report's device lines and build line read in this fixture.
  std::string Footer() const {
    return "\n\nApp Version: 2.3.4\nDevice: Pixel 7\nOS Version: Android OS 14 / API-34\n\nbuildVersion: " +
           Config::GetString("buildVersion");
  }
  // The reports the server received, once nothing is in flight.
  std::vector<testserver::RecordedRequest> Reports() {
    test::RunUntilIdle(scene);
    return server.RequestsTo(kReportPath);
  }
  // Decodes the JSON body, so tests can compare plain text without its escapes.
  static std::string TextOf(const testserver::RecordedRequest& report) {
    return engine::json::Read<ErrorReport>(report.body).message;
  }
  // The method and the default body show up again as the METHOD and BODY lines of the expected
  // reports.
  static CSRequestHelper Request(const std::string& uri, const std::string& body = R"({"a":1})") {
    CSRequestHelper request;
    request.Uri = uri;
    request.Method = "PUT";
    request.BodyString = body;
    return request;
  }

  // Members are built in this order and destroyed in reverse: the app needs the folder's path, and
  // the scene with its GameManager goes before the server and the app.
  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
  GameManager* root = nullptr;
};

} // namespace

// The user paragraph is added only when there is a profile; without one the text ends with the
// build version.
TEST_F(ErrorReportingTest, ReportTextWithAndWithoutASignedInUser) {
  EXPECT_EQ(ErrorReporting::BuildReportText("Something broke"), "Something broke" + Footer());
  SignIn(42, "token-abcdefgh");
  EXPECT_EQ(ErrorReporting::BuildReportText("Something broke"), "Something broke" + Footer() + "\n\nUser ID: 42");
}

// The bearer depends on the token and the user paragraph on the profile. A user without a token,
// or with an empty one, is therefore still named in the text but sends no bearer.
TEST_F(ErrorReportingTest, SendPostsOneJsonReportWithTheBearerOnlyWhenThereIsAToken) {
  // A failing reporting server changes nothing: no retry.
  server.Route("POST", kReportPath, {Reply::Status(500)});
  struct Case {
    const char* name;
    bool signedIn;
    std::optional<std::string> token;
    const char* authorization;
  } cases[] = {
      {"no user", false, std::nullopt, ""},
      {"a user without a token", true, std::nullopt, ""},
      {"a user with an empty token", true, "", ""},
      {"a user with a token", true, "token-abcdefgh", "Bearer token-abcdefgh"},
  };
  for (const auto& c : cases) {
    // Requests and user are both reset, so that the count and the text of a row don't depend on
    // the rows before it.
    server.ClearRequests();
    root->gameData->User.reset();
    if (c.signedIn) SignIn(7, c.token);
    ErrorReporting::Send("boom");
    auto reports = Reports();
    // Exactly one request although the server answers 500: this is what shows that there is no
    // retry. As a fatal assertion it also protects the access to the first element below.
    ASSERT_EQ(reports.size(), 1u) << c.name;
    EXPECT_EQ(reports[0].method, "POST") << c.name;
    EXPECT_EQ(reports[0].Header("Content-Type"), "application/json; charset=UTF-8") << c.name;
    EXPECT_EQ(reports[0].Header("Authorization"), c.authorization) << c.name;
    const std::string text = "boom" + Footer() + (c.signedIn ? "\n\nUser ID: 7" : "");
    // The whole body is compared with the serialized report, so an additional JSON field would
    // fail as well.
    EXPECT_EQ(reports[0].body, engine::json::Write(ErrorReport{text})) << c.name;
  }
}

TEST_F(ErrorReportingTest, SoftErrorInfoLeadsTheReport) {
  ErrorReporting::SendSoftErrorInfo("GetSequenceById", "x");
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(TextOf(reports[0]), "Try/Catch error: GetSequenceById\nx" + Footer());
}

// For the sign-in and account linking addresses, the request body is left blank and the data reads
// null even when a reply body is passed in. The "sign-in" row passes one with status 500 and still
// expects null.
TEST_F(ErrorReportingTest, HttpFailureTexts) {
  const std::string body = R"({"status":"FAILED"})";
  struct Case {
    const char* name;
    std::string uri;
    long long status;
    // A null pointer means that there was no reply body, which the report shows as the word null.
    const std::string* data;
    std::string expected;
  } cases[] = {
      {"a reply", "https://h/api/quests", 503, &body,
       "URL: https://h/api/quests\nBODY: {\"a\":1}\nMETHOD: PUT\nStatus Code: 503\nError Type: Server error\nData: \n" +
           body + "\n"},
      {"no reply", "https://h/api/quests", 0, nullptr,
       "URL: https://h/api/quests\nBODY: {\"a\":1}\nMETHOD: PUT\nStatus Code: 0\nError Type: Server error\nData: "
       "\nnull\n"},
      {"sign-in", "https://h/api/auth/join", 500, &body,
       "URL: https://h/api/auth/join\nBODY: \nMETHOD: PUT\nStatus Code: 500\nError Type: Server error\nData: \nnull\n"},
      {"social account linking", "https://h/api/users/current/assign/fb", 500, &body,
       "URL: https://h/api/users/current/assign/fb\nBODY: \nMETHOD: PUT\nStatus Code: 500\nError Type: Server "
       "error\nData: \nnull\n"},
      {"apple account linking", "https://h/api/users/current/assign/apple", 0, nullptr,
       "URL: https://h/api/users/current/assign/apple\nBODY: \nMETHOD: PUT\nStatus Code: 0\nError Type: Server "
       "error\nData: \nnull\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorReporting::BuildHttpFailureText(Request(c.uri), c.status, "Server error", c.data), c.expected)
        << c.name;
}

// With a dropped connection there is no HTTP status, so the report shows 0. The transport's
// message gets its own line between the error type and the data, and the last argument of Send
// becomes the error type.
TEST_F(ErrorReportingTest, TheHttpClientFormAddsTheTransportErrorAndPostsOnce) {
  engine::http::Response dropped;
  dropped.error = true;
  dropped.errorMessage = "Connection refused";
  ErrorReporting::Send(Request("https://h/api/quests"), &dropped, "Malformed Response = ");
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(TextOf(reports[0]), "URL: https://h/api/quests\nBODY: {\"a\":1}\nMETHOD: PUT\nStatus Code: 0\n"
                                "Error Type: Malformed Response = \nHTTPRequest.Exception: Connection refused\n"
                                "Data: \nnull\n" +
                                    Footer());
}

// The limit counts bytes, but a character is never split. In the last row, 16383 letters plus a
// two-byte character would reach 16385, so that character is dropped whole and 16383 bytes remain
// before the marker.
TEST_F(ErrorReportingTest, AReplyBodyIsCutToSixteenKilobytes) {
  // An ellipsis of three bytes and a note. The marker comes on top of the 16384 bytes and is not
  // counted within them.
  const std::string cut = "\xE2\x80\xA6 [cut at 16384 bytes]";
  const std::string e = "\xC3\xA9"; // two bytes
  struct Case {
    const char* name;
    std::string body;
    std::string data;
  } cases[] = {
      {"exactly the bound", std::string(16384, 'a'), std::string(16384, 'a')},
      {"one byte over", std::string(16385, 'a'), std::string(16384, 'a') + cut},
      {"a megabyte", std::string(1 << 20, 'b'), std::string(16384, 'b') + cut},
      {"never inside a character", std::string(16383, 'a') + e + "zz", std::string(16383, 'a') + cut},
  };
  for (const auto& c : cases) {
    const std::string text = ErrorReporting::BuildHttpFailureText(Request("https://h/x"), 500, "t", &c.body);
    // 7 is the length of the searched text, including its newline, so what is left starts at the
    // first byte of the data.
    const std::string dataLine = text.substr(text.find("Data: \n") + 7);
    EXPECT_EQ(dataLine, c.data + "\n") << c.name;
  }
  // What reaches the server is bounded as well.
  const std::string big(1 << 20, 'c');
  ErrorReporting::Send(Request("https://h/x"), 500, "t", &big);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The data takes up to 16384 bytes, which leaves 616 for the marker, the other lines, the footer
  // and the JSON around them.
  EXPECT_LT(reports[0].body.size(), 17000u);
}

// The secrets come from two places: token and UDID from the user profile, the device ID from the
// device. The UDID is also in the request body, so both the BODY and the data part have to be
// redacted.
TEST_F(ErrorReportingTest, ReportsNeverQuoteTheTokenOrTheDeviceId) {
  SignIn(5, "token-abcdefgh");
  const std::string reply =
      R"({"user":{"udid":"udid-9876543210","token":"token-abcdefgh","device":"device-0123456789"}})";
  CSRequestHelper request = Request("https://h/api/users/current", R"({"udid":"udid-9876543210"})");
  ErrorReporting::Send(request, 500, "Server error", &reply);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(TextOf(reports[0]),
            "URL: https://h/api/users/current\nBODY: {\"udid\":\"[redacted]\"}\nMETHOD: PUT\nStatus Code: 500\n"
            "Error Type: Server error\nData: \n"
            R"({"user":{"udid":"[redacted]","token":"[redacted]","device":"[redacted]"}})"
            "\n" +
                Footer() + "\n\nUser ID: 5");
  // Searches the raw body as it was sent, not the decoded message.
  for (const char* secret : {"token-abcdefgh", "udid-9876543210", "device-0123456789"})
    EXPECT_EQ(reports[0].body.find(secret), std::string::npos) << secret;
  // Redaction applies to the text only; the header still needs the real token to sign the request
  // in.
  EXPECT_EQ(reports[0].Header("Authorization"), "Bearer token-abcdefgh");
}

// JSON may spell any character of a secret with an escape: every spelling is redacted, a near miss is not.
TEST_F(ErrorReportingTest, SecretsSpelledWithJsonEscapesAreRedactedToo) {
  // The token holds a slash, a quote and a backslash, which are characters that JSON can or must
  // write with an escape.
  SignIn(5, "ab/cd.ef\"gh\\ij");
  struct Case {
    const char* spelled;
    bool redacted;
  } cases[] = {
      {R"(ab/cd.ef\"gh\\ij)", true},                        // the shortest escapes JSON needs
      {R"(ab\/cd.ef\"gh\\ij)", true},                       // the solidus escaped
      {R"(\u0061b\u002Fcd\u002eef\u0022gh\u005Cij)", true}, // \u escapes, either case
      {R"(\u0061\u0062\u002f\u0063\u0064\u002e\u0065\u0066\u0022\u0067\u0068\u005c\u0069\u006a)", true}, // all of it
      {R"(ab\/cd.ef\"gh\\iJ)", false},    // one letter differs
      {R"(ab\u002cd.ef\"gh\\ij)", false}, // a \u escape of too few digits
  };
  for (const Case& c : cases) {
    // Joined by hand, because a JSON writer would choose its own escapes and lose the spelling
    // under test.
    const std::string reply = std::string(R"({"token":")") + c.spelled + R"("})";
    ErrorReporting::Send(Request("https://h/api/quests", ""), 500, "Server error", &reply);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u) << c.spelled;
    const std::string text = TextOf(reports[0]);
    // Looks for the complete field, so the marker must replace the whole spelled token and leave
    // the quotes around it intact.
    EXPECT_EQ(text.find(R"({"token":"[redacted]"})") != std::string::npos, c.redacted) << c.spelled << "\n" << text;
    // Without this the next row would find two requests.
    server.ClearRequests();
  }
}

// The fields are taken by name, not by position: the record declares the chapter first, yet the
// game ID comes first in the text. The form with separate arguments has to give the same text,
// with the game ID as its first argument. The stack trace stays empty, as a standard exception
// carries none.
TEST_F(ErrorReportingTest, SoftErrorPositionAndExceptionTexts) {
  // Any position record with the six fields; the story engine's passes the same way.
  struct Position {
    int chapter_id = 12;
    std::string chapter_slug = "first-date";
    int game_id = 3;
    int sequence_no = 4;
    int plan_no = 5;
    int dialog_no = 0;
  } position;
  const char* expected = "Game ID: 3 Chapter ID: 12 Chapter Slug: first-date\nSeq: 4 Plan: 5 Dialog: 0\n";
  EXPECT_EQ(ErrorReporting::BuildSoftError_GameInfo(position), expected);
  EXPECT_EQ(ErrorReporting::BuildSoftError_GameInfo(3, 12, "first-date", 4, 5, 0), expected);
  EXPECT_EQ(ErrorReporting::BuildSoftError_ExceptionInfo(std::runtime_error("index out of range")),
            "Exception: index out of range\nStacktrace: \n");
}

// The text builders are checked separately, because the matching Send functions post nothing that
// could be inspected. A null message is written as the word null.
TEST_F(ErrorReportingTest, TheThreeUnpostedReportsAreBuiltAndSendNothing) {
  const std::string message = "decoder failed";
  EXPECT_EQ(ErrorReporting::BuildMediationExceptionText("no fill", "rewarded"),
            "***Mediation Exception***\nFailure Reason: no fill\nAd Type: rewarded\n");
  EXPECT_EQ(ErrorReporting::BuildVideoFailureText("timeout"), "Video Failure Reason: timeout\n");
  EXPECT_EQ(ErrorReporting::BuildAssetCacheErrorText("Download", &message),
            "Resulting Exception: \ndecoder failed\nError Type: Download\n");
  EXPECT_EQ(ErrorReporting::BuildAssetCacheErrorText("Download", nullptr),
            "Resulting Exception: \nnull\nError Type: Download\n");
  ErrorReporting::SendMediationException("no fill", "rewarded");
  ErrorReporting::SendVideoFailure("timeout");
  ErrorReporting::SendAssetCacheError("Download", nullptr);
  // Reports runs the scene until idle first, so a request that had been started would have arrived
  // by now.
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ErrorReportingTest, LowDiskDialogBelowTenMegabytesAndYesQuits) {
  test::RecordedScreens screens;
  // The dictionary has to be loaded before the expected dialog text is looked up in it.
  LocalizationManager::Instance().LoadDictionary(std::nullopt);
  const std::string dialog = "dialog \"Low storage\" \"" +
                             LocalizationManager::Instance().GetValueForKey("DISK_SPACE_ALERT_TEXT") +
                             "\" with no [-|-]";
  // Counted in units of 1024 * 1024 bytes, so the limit is 10485760. Exactly that much is still
  // enough, while 10485759 brings up the dialog; an unknown amount does not.
  constexpr std::uintmax_t kMB = 1024 * 1024;
  struct Case {
    const char* name;
    std::optional<std::uintmax_t> freeBytes;
    bool dialog;
  } cases[] = {
      {"exactly 10 MB", 10 * kMB, false},
      {"plenty", 5000 * kMB, false},
      {"a byte short of 10 MB", 10 * kMB - 1, true},
      {"9 MB", 9 * kMB, true},
      {"nothing", 0, true},
      {"unknown", std::nullopt, false},
  };
  for (const auto& c : cases) {
    ErrorReporting::CheckDiskIfLow(c.freeBytes);
    EXPECT_EQ(screens.Take(), c.dialog ? std::vector<std::string>{dialog} : std::vector<std::string>{}) << c.name;
    // Closes the question with no. An open question holds back further dialogs, so the next row
    // could otherwise not show its own.
    screens.Answer(0);
    EXPECT_FALSE(app.QuitRequested()) << c.name;
  }
  // Asked again while the question shows (before every stored download): still one dialog.
  ErrorReporting::CheckDiskIfLow(9 * kMB);
  ErrorReporting::CheckDiskIfLow(8 * kMB);
  EXPECT_EQ(screens.Take().size(), 1u);
  // Yes is the answer that asks the app to quit; the rows above showed that no does not.
  screens.Answer(1);
  EXPECT_TRUE(app.QuitRequested());
  // The data folder's own disk has room in the test environment: no dialog.
  screens.Take();
  ErrorReporting::CheckDiskIfLow();
  EXPECT_TRUE(screens.calls.empty());
}
