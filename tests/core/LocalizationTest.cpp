#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/Utils.h"
#include "core/api/ClientServerManager.h"
#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "engine/json/Json.h"
#include "engine/ui/Text.h"
#include "support/LocalizationEnv.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;
using Fault = testserver::Reply::Fault;
namespace stdfs = std::filesystem;

using test::kStampPref;
using test::RouteOf;
using Env = test::LocalizationEnv;
using LocalizationTest = test::LocalizationTest;

namespace {

constexpr const char* kBuiltInStamp = "2019-08-25 23:20:00";

} // namespace

// Which of the three sources a load reads, by the server's stamp, the stored
// stamp, the built-in and the cached dictionary of the locale.
TEST(LocalizationSources, LoadDictionaryChoosesTheSourceByStamp) {
  struct Case {
    const char* name;
    std::string locale;
    std::optional<std::string> stamp;
    std::optional<std::string> stored;
    bool cacheFile;
    std::string source; // the text of "SRC" after the load
    bool downloads;
    std::optional<std::string> storedAfter;
  };
  const std::string builtIn = kBuiltInStamp;
  const std::vector<Case> cases = {
      {"no stamp: the locale's built-in, an empty stamp stored", "fr-FR", std::nullopt, "S1", true, "builtin-fr", false,
       ""},
      {"no stamp, no built-in for the locale: English", "ja-JP", std::nullopt, std::nullopt, false, "builtin-en", false,
       ""},
      {"built-in stamp with a built-in for the locale", "fr-FR", builtIn, "S1", true, "builtin-fr", false, builtIn},
      {"built-in stamp, no built-in for the locale, its cache of that stamp", "ja-JP", builtIn, builtIn, true, "cached",
       false, builtIn},
      {"built-in stamp, no built-in for the locale, no cache", "ja-JP", builtIn, builtIn, false, "download", true,
       builtIn},
      {"stored stamp equal, cache present", "fr-FR", "S1", "S1", true, "cached", false, "S1"},
      {"stored stamp equal, no cache for the locale", "fr-FR", "S1", "S1", false, "download", true, "S1"},
      {"stored stamp older", "fr-FR", "S2", "S1", true, "download", true, "S2"},
      {"stored stamp newer", "fr-FR", "S1", "S2", true, "download", true, "S1"},
      {"a stamp that only nearly equals the built-in one", "fr-FR", builtIn + " ", std::nullopt, false, "download",
       true, builtIn + " "},
      {"empty stamp is present: never stored equals it, cache present", "fr-FR", "", std::nullopt, true, "cached",
       false, std::nullopt},
      {"empty stamp, no cache", "fr-FR", "", std::nullopt, false, "download", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Env env;
    Utils::SetLocale(c.locale);
    if (c.stored) env.Prefs().SetString(kStampPref, *c.stored);
    if (c.cacheFile) env.WriteCache(c.locale, R"({"SRC":"cached"})");
    env.server.Route("GET", RouteOf(c.locale), {Reply::Json(R"({"SRC":"download"})")});

    ASSERT_TRUE(env.Load(c.stamp));
    EXPECT_EQ(env.Text("SRC"), c.source);
    EXPECT_EQ(env.Downloads(c.locale), c.downloads ? 1u : 0u);
    EXPECT_EQ(env.StoredStamp(), c.storedAfter);
    EXPECT_EQ(env.raised, 1);
  }
}

TEST_F(LocalizationTest, DownloadStoresTheBodyAsReceivedWithItsStampAndTheNextSignInReadsIt) {
  const std::string body = "{ \"HELLO\" : \"Bonjour\",\n  \"BYE\": \"Au revoir \\u00e0 bient\\u00f4t\" }";
  server.Route("GET", RouteOf("fr-FR"), {Reply::Json(body)});
  ASSERT_TRUE(Load("S1"));

  EXPECT_EQ(Text("HELLO"), "Bonjour");
  EXPECT_EQ(Text("BYE"), "Au revoir à bientôt");
  EXPECT_EQ(engine::fs::ReadFile(CacheFile("fr-FR")), body);
  EXPECT_EQ(StoredStamp(), "S1");
  auto sent = server.RequestsTo(RouteOf("fr-FR"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].Header("Authorization"), "");

  Manager().ClearMemory();
  ASSERT_TRUE(Load("S1"));
  EXPECT_EQ(Downloads(), 1u);
  EXPECT_EQ(Text("BYE"), "Au revoir à bientôt");
}

// Replies that bring no usable dictionary, and one that never arrives: the load
// falls back to the locale's older cache, else the built-in dictionary, writes
// nothing, keeps the stored stamp and still signals completion.
TEST(LocalizationDownload, UnusableOrMissingRepliesFallBackAndKeepTheStamp) {
  struct Case {
    const char* name;
    Reply reply;
  };
  const std::vector<Case> cases = {
      {"the empty marker", Reply::Json("[]")},
      {"an empty body", Reply::WithFault(Fault::EmptyBody)},
      {"no reply at all (the pipeline gives up)", Reply::WithFault(Fault::Drop)},
      {"not JSON", Reply::WithFault(Fault::InvalidJson)},
      {"an array", Reply::Json(R"(["HELLO"])")},
      {"a nested object", Reply::Json(R"({"HELLO":"Salut","MENU":{"OPEN":"Ouvrir"}})")},
      {"a number", Reply::Json(R"({"HELLO":"Salut","COUNT":3})")},
  };
  for (const Case& c : cases) {
    for (bool olderCache : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (olderCache ? ", older cache" : ", no cache"));
      Env env;
      env.Prefs().SetString(kStampPref, "S0");
      const std::string older = R"js({"HELLO":"Bonjour (ancien)"})js";
      if (olderCache) env.WriteCache("fr-FR", older);
      env.server.Route("GET", RouteOf("fr-FR"), {c.reply});

      ASSERT_TRUE(env.Load("S1"));
      EXPECT_EQ(env.raised, 1);
      EXPECT_EQ(env.Text("HELLO"), olderCache ? "Bonjour (ancien)" : "Bonjour");
      EXPECT_EQ(env.StoredStamp(), "S0");
      EXPECT_EQ(engine::fs::ReadFile(env.CacheFile("fr-FR")), olderCache ? std::optional(older) : std::nullopt);
      test::RunUntilIdle(env.scene);
      EXPECT_EQ(env.raised, 1);
    }
  }
}

TEST_F(LocalizationTest, AFailedWriteFallsBackToTheBuiltInAndKeepsTheStamp) {
  // A file where the cache folder belongs: the body cannot be stored.
  ASSERT_TRUE(engine::fs::WriteFileAtomic(data.Path() / "res2", "not a folder"));
  Prefs().SetString(kStampPref, "S0");
  server.Route("GET", RouteOf("fr-FR"), {Reply::Json(R"({"HELLO":"Salut"})")});
  ASSERT_TRUE(Load("S1"));
  EXPECT_EQ(Text("HELLO"), "Bonjour");
  EXPECT_EQ(StoredStamp(), "S0");
}

TEST_F(LocalizationTest, AReplyForADestroyedManagerIsDropped) {
  Reply slow = Reply::Json(R"({"HELLO":"Salut"})");
  slow.delayMs = 50;
  server.Route("GET", RouteOf("fr-FR"), {slow});
  Manager().LoadDictionary("S1");
  scene.Destroy(Manager().GetObject());
  test::RunUntilIdle(scene);
  EXPECT_EQ(Downloads(), 1u);
  EXPECT_FALSE(Manager().IsDictionaryLoaded());
  EXPECT_FALSE(stdfs::exists(CacheFile("fr-FR")));
}

// A stored locale is outside input that names files: one that is not a plain
// name reads and writes no file outside the dictionary folders.
TEST_F(LocalizationTest, ALocaleThatIsNotAPlainNameNamesNoFile) {
  Utils::SetLocale("../evil");
  Prefs().SetString(kStampPref, "S1");
  const stdfs::path outside = data.Path() / "evil.json"; // res2/../evil.json
  ASSERT_TRUE(engine::fs::WriteFileAtomic(outside, R"({"SRC":"outside"})"));
  WriteBuiltIn("../evil", R"({"SRC":"outside the folder"})");
  server.Route("GET", RouteOf("../evil"), {Reply::Json(R"({"SRC":"download"})")});

  ASSERT_TRUE(Load("S1"));
  EXPECT_EQ(Downloads("../evil"), 1u);
  EXPECT_EQ(Text("SRC"), "builtin-en");
  EXPECT_EQ(engine::fs::ReadFile(outside), R"({"SRC":"outside"})");
  EXPECT_EQ(StoredStamp(), "S1");
}

// The payload's overrides replace and add entries after every kind of load; the later of two equal keys wins.
TEST(LocalizationOverrides, ApplyOverEverySource) {
  struct Case {
    const char* name;
    std::optional<std::string> stamp;
    bool cacheFile;
  };
  for (const Case& c :
       std::vector<Case>{{"built-in", std::nullopt, false}, {"cached", "S1", true}, {"downloaded", "S2", false}}) {
    SCOPED_TRACE(c.name);
    Env env;
    env.Prefs().SetString(kStampPref, "S1");
    if (c.cacheFile) env.WriteCache("fr-FR", R"({"HELLO":"Bonjour","SRC":"cached"})");
    env.server.Route("GET", RouteOf("fr-FR"), {Reply::Json(R"({"HELLO":"Bonjour","SRC":"download"})")});
    env.CachePayload({{"HELLO", "Salut"}, {"NEW", "Nouveau"}, {"NEW", "Dernier"}, {"", "sans clé"}});

    ASSERT_TRUE(env.Load(c.stamp));
    EXPECT_EQ(env.Text("HELLO"), "Salut");
    EXPECT_EQ(env.Text("NEW"), "Dernier");
    EXPECT_EQ(env.Text(""), "");
    EXPECT_NE(env.Text("SRC"), "SRC");
  }
}

TEST_F(LocalizationTest, WithoutACachedPayloadNothingIsOverridden) {
  ASSERT_TRUE(Load(std::nullopt));
  EXPECT_EQ(Text("HELLO"), "Bonjour");
}

TEST_F(LocalizationTest, ALoadWhileLoadedSignalsAtOnceAndClearMemoryLoadsAgain) {
  ASSERT_TRUE(Load(std::nullopt));
  WriteBuiltIn("fr-FR", R"({"HELLO":"Salut"})");

  Manager().LoadDictionary("S9");
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(Text("HELLO"), "Bonjour");
  EXPECT_EQ(Downloads(), 0u);

  Manager().ClearMemory();
  EXPECT_FALSE(Manager().IsDictionaryLoaded());
  EXPECT_EQ(Text("HELLO"), "HELLO");
  ASSERT_TRUE(Load(std::nullopt));
  EXPECT_EQ(Text("HELLO"), "Salut");
}

TEST_F(LocalizationTest, ALanguageChangeDropsTheDictionaryAndTheNextLoadReadsTheNewLocale) {
  ASSERT_TRUE(Load(std::nullopt));
  WriteBuiltIn("de-DE", R"({"HELLO":"Hallo"})");
  Utils::SetLocale("de-DE");
  ActionEvents::LanguageChanged();
  EXPECT_FALSE(Manager().IsDictionaryLoaded());
  ASSERT_TRUE(Load(std::nullopt));
  EXPECT_EQ(Text("HELLO"), "Hallo");
}

TEST_F(LocalizationTest, LookupsCapitaliseUnicodeAndKeepPlaceholders) {
  Manager().localTextDictionary = LocalizationManager::Dictionary{
      {"STREET", "straße"},
      {"ELEPHANT", "éléphant à Noël"},
      {"HI", "привет"},
      {"BOYFRIEND_CARD_COUNT", "Cartes : {{ count }} / {{ max_count }}"},
  };
  auto& texts = Manager();
  EXPECT_EQ(texts.GetValueForKey("STREET", true), "STRASSE");
  EXPECT_EQ(texts.GetValueForKey("STREET", false), "straße");
  EXPECT_EQ(texts.GetValueForKey("ELEPHANT", true), "ÉLÉPHANT À NOËL");
  EXPECT_EQ(texts.GetValueForKey("HI", true), "ПРИВЕТ");
  EXPECT_EQ(texts.GetValueForKey("BOYFRIEND_CARD_COUNT", false), "Cartes : {{ count }} / {{ max_count }}");
}

TEST_F(LocalizationTest, AMissingTextReadsAsItsKeyAndANullKeyAsMissingKey) {
  engine::LogCapture log;
  EXPECT_EQ(Manager().GetValueForKey("greeting", true), "greeting"); // no dictionary
  Manager().localTextDictionary = LocalizationManager::Dictionary{{"HELLO", "Bonjour"}};
  EXPECT_EQ(Manager().GetValueForKey("greeting", true), "greeting");
  EXPECT_TRUE(log.Contains("Localization Text for key: greeting is missing."));
  EXPECT_EQ(Manager().GetValueForKey(static_cast<const char*>(nullptr), true), "missing_key");
  EXPECT_TRUE(log.Contains("Key sent to LocalizationManager.GetValueForKey is null"));
}

// Every shipped locale loads, holds exactly the keys of English with the same
// placeholders, and English holds every key the app's own code shows.
TEST(LocalizationPackage, ShippedDictionariesMatchEnglish) {
  test::TempDir data;
  engine::App app(engine::AppSettings{"fenkaria-test", data.Path(), FK_PACKAGE_DIR});
  engine::Scene scene;
  auto& texts = LocalizationManager::Instance();

  auto placeholders = [](const std::string& text) {
    std::multiset<std::string> found;
    static const std::regex pattern(R"(\{\{ [A-Za-z_]+ \}\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
      found.insert(it->str());
    return found;
  };
  auto load = [&](SystemLanguage language) {
    Utils::SetLocale(language);
    texts.ClearMemory();
    texts.LoadDictionary(std::nullopt);
    return texts.localTextDictionary.value_or(LocalizationManager::Dictionary{});
  };

  const auto english = load(SystemLanguage::English);
  for (const char* key :
       {"ALERT_ERRORS_TITLE", "NO", "YES", "OK", "CONFIRMATION", "BACK", "EXIT_APP_TITLE", "EXIT_APP_TEXT",
        "NETWORK_PROBLEM_RETRY_ASK", "DISK_SPACE_ALERT_TITLE", "DISK_SPACE_ALERT_TEXT", "ERROR", "ERR_DISK_FULL"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(english.contains(key));
    EXPECT_FALSE(english.at(key).empty());
  }
  EXPECT_EQ(placeholders(english.at("BOYFRIEND_CARD_COUNT")),
            (std::multiset<std::string>{"{{ count }}", "{{ max_count }}"}));

  for (SystemLanguage language : {SystemLanguage::French, SystemLanguage::German, SystemLanguage::Spanish,
                                  SystemLanguage::Italian, SystemLanguage::Portuguese, SystemLanguage::Russian}) {
    const std::string locale = Utils::GetLocale(language);
    SCOPED_TRACE(locale);
    ASSERT_TRUE(engine::fs::ReadPackageFile("LangDictionaries/" + locale + ".json"));
    const auto dictionary = load(language);
    ASSERT_EQ(dictionary.size(), english.size());
    EXPECT_NE(dictionary.at("EXIT_APP_TEXT"), english.at("EXIT_APP_TEXT"));
    for (const auto& [key, text] : english) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(dictionary.contains(key));
      EXPECT_FALSE(dictionary.at(key).empty());
      EXPECT_EQ(placeholders(dictionary.at(key)), placeholders(text));
    }
  }
}

TEST(LocalizationLocale, LocaleCodesIdsAndNames) {
  test::TempDir data;
  engine::App app(engine::AppSettings{"fenkaria-test", data.Path(), {}});
  auto& prefs = app.GetPrefs();

  struct DeviceCase {
    const char* systemLanguage;
    const char* locale;
  };
  for (const DeviceCase& d : std::vector<DeviceCase>{{"ja-JP", "en-US"},
                                                     {"fr-CA", "fr-FR"},
                                                     {"de", "de-DE"},
                                                     {"PT_br", "pt-PT"},
                                                     {"ru-RU", "ru-RU"},
                                                     {"", "en-US"}}) {
    SCOPED_TRACE(d.systemLanguage);
    app.Headless()->systemLanguage = d.systemLanguage;
    EXPECT_FALSE(Utils::IsLocaleAvailable());
    EXPECT_EQ(Utils::GetLocale(), d.locale);
  }

  EXPECT_EQ(Utils::GetLocaleID(), 1);
  Utils::SetLocale("pt-BR");
  EXPECT_TRUE(Utils::IsLocaleAvailable());
  EXPECT_EQ(prefs.GetString("_locale"), "pt-BR");
  EXPECT_EQ(prefs.GetInt("_localeId"), 6);
  EXPECT_EQ(Utils::GetLocale(), "pt-BR");
  EXPECT_EQ(Utils::GetLanguageName("pt-BR"), "Portuguese");

  Utils::SetLocale("xx-YY");
  EXPECT_EQ(Utils::GetLocaleID(), 1);
  EXPECT_EQ(Utils::GetLanguageName("xx-YY"), "English");
  EXPECT_EQ(Utils::GetLanguage(""), SystemLanguage::English);

  Utils::SetLocale(SystemLanguage::Italian);
  EXPECT_EQ(Utils::GetLocale(), "it-IT");
  EXPECT_EQ(Utils::GetLocaleID(), 5);
  Utils::SetLocale(SystemLanguage::Other);
  EXPECT_EQ(Utils::GetLocale(), "en-US");
  EXPECT_EQ(Utils::GetLocaleID(), 1);
}
