/*
 * Checks the wardrobe from its JSON records, through the model built from a catalogue, to the
 * requests it sends. Model tests feed records straight into ApplyCatalogue, while request tests go
 * through the HTTP pipeline to a local test server and back. There a test sets a route, calls the
 * screen and runs the scene until idle before it looks at replies. Replies change two places that
 * the assertions read: the screen's own lists of shop, owned and worn items, and the player and
 * account data held by the GameManager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/records/DressUpRecords.h"
#include "economy/DressUpScreen.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/json/Json.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;

namespace {

// Paths as the test server sees them, below the base URL that the fixture gives to Config.
constexpr const char* kStore = "/fenkaria/native/store";
constexpr const char* kPurchase = "/fenkaria/native/store/me";
constexpr const char* kOutfit = "/fenkaria/native/store/me/1";
constexpr const char* kToken = "wardrobe-token";

// Reads the whole file into a string. A file that cannot be opened gives an empty string, not an
// error.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/dressup/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- catalogue records built in code, for the model's cases ----

struct ItemSpec {
  int id;
  // The defaults let a case write {12} for an item that is neither owned nor worn.
  bool owned = false;
  // Kept as a number because the reply carries one; 1 means worn, and both 0 and 2 count as not
  // worn.
  int wore = 0;
};

// Derives the remaining fields from the ids, so a case spells out just what matters to it. Item 11
// gets the title item11, the amount 11 % 7 = 4 and the files 11s and 11d.
FetchAvatarResponse::CategoryElement Category(int id, std::string name, int layer, std::vector<ItemSpec> items) {
  FetchAvatarResponse::CategoryElement category;
  category.id = id;
  category.name = std::move(name);
  category.layer = layer;
  category.icon_path = "icon" + std::to_string(id);
  for (const auto& spec : items) {
    FetchAvatarResponse::CategoryItem item;
    item.id = spec.id;
    item.title = "item" + std::to_string(spec.id);
    item.amount = spec.id % 7;
    item.asset.path_root = "root/";
    item.asset.files.thumb = std::to_string(spec.id) + "s";
    item.asset.files.default_ = std::to_string(spec.id) + "d";
    item.user.owned = spec.owned;
    item.user.wore = spec.wore;
    category.items.push_back(std::move(item));
  }
  return category;
}

// Each inner list becomes one store, in order, and an empty outer list gives a reply without
// stores. The argument is taken by value so that its categories can be moved out.
FetchAvatarResponse::RootObject Catalogue(std::vector<std::vector<FetchAvatarResponse::CategoryElement>> stores) {
  FetchAvatarResponse::RootObject reply;
  for (auto& categories : stores) {
    FetchAvatarResponse::Store store;
    store.categories = std::move(categories);
    reply.payload.push_back(std::move(store));
  }
  return reply;
}

// Keeps the screen's order and any repeats, so a comparison checks both; ItemIds does the same for
// items.
std::vector<int> CategoryIds(const DressUpScreen& w) {
  std::vector<int> ids;
  for (const auto& c : w.categoriesAll.categories) ids.push_back(c.id);
  return ids;
}
std::vector<int> ItemIds(const DressUpItemsAllShop::ItemsList& list) {
  std::vector<int> ids;
  for (const auto& i : list.items) ids.push_back(i.id);
  return ids;
}

engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

// The wardrobe over the request pipeline and the test server, with a signed-in player.
class DressUpTest : public ::testing::Test {
protected:
  // The server is started and its URL handed to Config before the managers and the screen are
  // created, so none of them can start out with another address.
  DressUpTest() : app(Settings(dir)) {
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    root = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
    engine::Object& canvas = scene.CreateObject("Canvas");
    wardrobe = &scene.CreateObject("DressUpScreen", &canvas).AddComponent<DressUpScreen>();
    // User and appData are optionals and must be filled before their fields are set. The balance
    // of 100 and the username "before" are the starting points that later tests compare with.
    root->gameData->User = UserProfile{};
    root->gameData->User->AuthToken = kToken;
    root->gameData->User->HardCurrency = 100;
    root->gameData->appData = AppData::Payload{};
    root->gameData->appData->screens.profile.account.username = "before";
  }
  // The URL is set through a static call and would outlive this fixture, so it is cleared to keep
  // a later test from using a server that has gone.
  ~DressUpTest() override { Config::SetServerUrl(""); }

  // Replies are handled while the scene is being run, so a check on a reply must come after this
  // call, and a check on the state in between must come before it.
  void Idle() { test::RunUntilIdle(scene); }
  std::vector<testserver::RecordedRequest> To(const char* path) const { return server.RequestsTo(path); }
  // Loads the catalogue from the server.
  void Load(const std::string& body) {
    // The route has to be in place before SpawnData sends its request. Setting a route again
    // replaces its earlier replies, so a test can load another body at any time.
    server.Route("GET", kStore, {Reply::Json(body)});
    wardrobe->SpawnData(nullptr);
    Idle();
  }

  // Members are destroyed in reverse order, so the scene and its components go while the server
  // and the app still exist.
  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
  // Both pointers refer to components that live in the scene; the fixture does not own them.
  GameManager* root = nullptr;
  DressUpScreen* wardrobe = nullptr;
};

// Two categories of one store; 101 (hair, layer 3) worn before 201 (body, layer 1) in the reply.
const char* kTwoCategories = R"({"payload":[{"categories":[
  {"id":10,"name":"hair","layer":3,"items":[{"id":101,"amount":30,"user":{"owned":true,"wore":1}},
                                            {"id":102,"amount":0,"user":{"owned":false,"wore":0}},
                                            {"id":103,"amount":40,"user":{"owned":false,"wore":0}}]},
  {"id":20,"name":"body","layer":1,"items":[{"id":201,"amount":0,"user":{"owned":true,"wore":1}}]}]}]})";

} // namespace

// ---- records ----

TEST(DressUpRecordsTest, TheCatalogueReplyReadsEveryField) {
  // Fields that are easily mixed up hold different values in the fixture file, such as type_id,
  // which is 4 on the item and 6 on its asset. A field read from the wrong level therefore fails.
  const auto reply = engine::json::Read<FetchAvatarResponse::RootObject>(Fixture("store.json"));
  EXPECT_EQ(reply.status, "OK");
  ASSERT_EQ(reply.payload.size(), 1u);
  const auto& store = reply.payload[0];
  EXPECT_EQ(store.id, 1);
  EXPECT_EQ(store.name, "Main");
  EXPECT_EQ(store.enabled, 1);
  ASSERT_EQ(store.categories.size(), 1u);
  const auto& c = store.categories[0];
  EXPECT_EQ(c.id, 10);
  EXPECT_EQ(c.name, "hair");
  EXPECT_EQ(c.icon, "hair.svg");
  EXPECT_EQ(c.layer, 3);
  EXPECT_EQ(c.enabled, 1);
  EXPECT_EQ(c.icon_path, "https://cdn/icons/hair.png");
  ASSERT_EQ(c.items.size(), 1u);
  const auto& i = c.items[0];
  EXPECT_EQ(i.id, 101);
  EXPECT_EQ(i.title, "Braid");
  EXPECT_EQ(i.description, "A long braid");
  EXPECT_EQ(i.gender_id, 2);
  EXPECT_EQ(i.type_id, 4);
  EXPECT_EQ(i.is_avatar, 1);
  EXPECT_EQ(i.amount, 30);
  EXPECT_EQ(i.game_currency_id, 5);
  const auto& a = i.asset;
  EXPECT_EQ(a.id, 900);
  EXPECT_EQ(a.type_id, 6);
  EXPECT_EQ(a.category_id, 7);
  EXPECT_EQ(a.state, 8);
  EXPECT_EQ(a.is_animated, 1);
  EXPECT_EQ(a.name, "braid");
  EXPECT_EQ(a.slug, "braid-slug");
  EXPECT_EQ(a.type, "image");
  EXPECT_EQ(a.tags, (std::vector<std::string>{"long", "red"}));
  EXPECT_EQ(a.tokens.thumb, "tt");
  // The trailing underscore is there because default is a C++ keyword and cannot name a member.
  EXPECT_EQ(a.tokens.default_, "td");
  EXPECT_EQ(a.path_root, "https://cdn/dressup/");
  EXPECT_EQ(a.files.thumb, "braid_s.png");
  EXPECT_EQ(a.files.default_, "braid.png");
  EXPECT_EQ(i.style.id, 11);
  EXPECT_EQ(i.style.name, "casual");
  EXPECT_EQ(i.style.enabled, 1);
  EXPECT_EQ(i.category.id, 10);
  EXPECT_EQ(i.category.name, "hair");
  EXPECT_EQ(i.category.icon, "hair.svg");
  EXPECT_EQ(i.category.layer, 3);
  EXPECT_EQ(i.category.enabled, 1);
  EXPECT_TRUE(i.user.owned);
  EXPECT_EQ(i.user.wore, 1);
  // This layer belongs to the user record and differs from the category's 3, so the two cannot be
  // swapped unnoticed.
  EXPECT_EQ(i.user.layer, 9);
}

TEST(DressUpRecordsTest, ThePurchaseAndOutfitRepliesAndWhatTheirAbsenceMeans) {
  // One reply can carry paid and refused items side by side, so the two lists are read
  // independently.
  const auto bought = engine::json::Read<DressUpPurchaseItems::RootObject>(
      R"({"status":"OK","payload":{"payment_valid":[{"id":5},{"id":6}],"payment_error":[{"id":7}],
          "user":{"id":3,"hard_currency":12}}})");
  EXPECT_EQ(bought.status, "OK");
  ASSERT_EQ(bought.payload.payment_valid.size(), 2u);
  EXPECT_EQ(bought.payload.payment_valid[1].id, 6);
  ASSERT_EQ(bought.payload.payment_error.size(), 1u);
  EXPECT_EQ(bought.payload.payment_error[0].id, 7);
  ASSERT_TRUE(bought.payload.user);
  EXPECT_EQ(bought.payload.user->hard_currency, 12);

  const auto saved = engine::json::Read<SaveDressupResponse::RootObject>(
      R"({"payload":{"message":{"code":"SAVED","message":"ok"},
          "screens":{"profile":{"account":{"username":"Ana","thumb":"t.png","gender":"f","zodiac":"leo"}}}}})");
  EXPECT_EQ(saved.payload.message.code, "SAVED");
  EXPECT_EQ(saved.payload.message.message, "ok");
  ASSERT_TRUE(saved.payload.screens.profile.account);
  EXPECT_EQ(saved.payload.screens.profile.account->username, "Ana");
  EXPECT_EQ(saved.payload.screens.profile.account->thumb, "t.png");
  EXPECT_EQ(saved.payload.screens.profile.account->gender, "f");
  EXPECT_EQ(saved.payload.screens.profile.account->zodiac, "leo");

  // Presence is what counts: a missing level anywhere on the way down, or a null, leaves the
  // account empty, while {} makes it present with blank fields. The outfit reply relies on this,
  // because a present account replaces the cached one.
  struct Case {
    const char* name;
    const char* json;
    bool present;
  } accounts[] = {
      {"no payload", "{}", false},
      {"no screens", R"({"payload":{}})", false},
      {"no profile", R"({"payload":{"screens":{}}})", false},
      {"no account", R"({"payload":{"screens":{"profile":{}}}})", false},
      {"a null account", R"({"payload":{"screens":{"profile":{"account":null}}}})", false},
      {"an empty account", R"({"payload":{"screens":{"profile":{"account":{}}}}})", true},
  };
  for (const auto& c : accounts)
    EXPECT_EQ(engine::json::Read<SaveDressupResponse::RootObject>(c.json).payload.screens.profile.account.has_value(),
              c.present)
        << c.name;
  // The purchase reply's user follows the same rule, which lets a reply without a user leave the
  // player's balance alone.
  EXPECT_FALSE(engine::json::Read<DressUpPurchaseItems::RootObject>(R"({"payload":{}})").payload.user);
  EXPECT_TRUE(engine::json::Read<DressUpPurchaseItems::RootObject>(R"({"payload":{"user":{}}})").payload.user);
}

TEST(DressUpRecordsTest, TheRequestBodiesAreExact) {
  // Compared as text, so key order and the absence of spaces count too. The ids are written as an
  // array even for one item, and an empty outfit is sent as [] instead of being left out.
  struct Case {
    const char* name;
    std::string written, expected;
  } cases[] = {
      {"purchase", engine::json::Write(DressUpPurchaseItems::InputParams{{42}, 0}),
       R"({"items_id":[42],"is_video_watched":0})"},
      {"outfit", engine::json::Write(DressupUserItemsWeared::InputParams{{7, 3, 9}}), R"({"items_id":[7,3,9]})"},
      {"nothing worn", engine::json::Write(DressupUserItemsWeared::InputParams{}), R"({"items_id":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.name;
}

// ---- the model ----

TEST_F(DressUpTest, TheModelFromACatalogue) {
  using Cats = std::vector<FetchAvatarResponse::CategoryElement>;
  // Worn ids are sorted by category layer, lowest first, and the selected item is the first of
  // them. In the first case 21 has layer 1 and 11 has layer 5, giving {21, 11} and the selection
  // 21. The layer map also covers items that are not worn, and a repeated id stays twice in the
  // item list but has one map entry.
  struct Case {
    const char* name;
    FetchAvatarResponse::RootObject reply;
    std::vector<int> categories, items, owned, worn;
    std::map<int, int> layers;
    int selected; // 0: none
  } cases[] = {
      {"categories and items in order, worn by layer",
       Catalogue({Cats{Category(1, "hair", 5, {{11, true, 1}, {12}}), Category(2, "body", 1, {{21, true, 1}})}}),
       {1, 2},
       {11, 12, 21},
       {11, 21},
       {21, 11},
       {{11, 5}, {12, 5}, {21, 1}},
       21},
      {"equal layers keep the reply's order",
       Catalogue({Cats{Category(1, "a", 2, {{11, false, 1}}), Category(2, "b", 2, {{21, false, 1}}),
                       Category(3, "c", 0, {{31, false, 1}})}}),
       {1, 2, 3},
       {11, 21, 31},
       {},
       {31, 11, 21},
       {{11, 2}, {21, 2}, {31, 0}},
       31},
      {"a category without items is left out and maps nothing",
       Catalogue({Cats{Category(1, "empty", 9, {}), Category(2, "body", 1, {{21}})}}),
       {2},
       {21},
       {},
       {},
       {{21, 1}},
       0},
      {"a repeated id keeps its first layer",
       Catalogue({Cats{Category(1, "hair", 4, {{11, false, 1}}), Category(2, "body", 1, {{11}, {21, false, 1}})}}),
       {1, 2},
       {11, 11, 21},
       {},
       {21, 11},
       {{11, 4}, {21, 1}},
       21},
      {"nothing owned, wore other than 1 is not worn",
       Catalogue({Cats{Category(1, "hair", 1, {{11, false, 2}, {12, false, 0}})}}),
       {1},
       {11, 12},
       {},
       {},
       {{11, 1}, {12, 1}},
       0},
      {"only the first store counts",
       Catalogue({Cats{Category(1, "hair", 1, {{11}})}, Cats{Category(2, "body", 0, {{21, true, 1}})}}),
       {1},
       {11},
       {},
       {},
       {{11, 1}},
       0},
      {"no store: an empty wardrobe", Catalogue({}), {}, {}, {}, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Something held before: each reply replaces the whole model.
    wardrobe->ApplyCatalogue(Catalogue({Cats{Category(8, "old", 0, {{81, true, 1}})}}), nullptr);
    // Counts calls to show that the callback runs exactly once, and before ApplyCatalogue returns,
    // since the scene is not run here. The call above passes null, which is allowed.
    int completions = 0;
    wardrobe->ApplyCatalogue(c.reply, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    // Both flags are set for an empty catalogue as well: having no stores is a loaded state, not a
    // failed one.
    EXPECT_TRUE(wardrobe->isDataLoaded);
    EXPECT_TRUE(wardrobe->isCatalogueHeld);
    EXPECT_EQ(CategoryIds(*wardrobe), c.categories);
    EXPECT_EQ(ItemIds(wardrobe->itemsAllShop), c.items);
    EXPECT_EQ(wardrobe->itemsOwned, c.owned);
    EXPECT_EQ(wardrobe->currentItems, c.worn);
    EXPECT_EQ(wardrobe->itemIdToCategoryLayerMap, c.layers);
    const auto* selected = wardrobe->GetSeletecedAvatar();
    // A null selection is turned into 0 for the comparison, so no item in the cases may have the
    // id 0.
    EXPECT_EQ(selected ? selected->id : 0, c.selected);
  }
}

TEST_F(DressUpTest, AnItemCopiesTheReplyAndSharesItsUserRecord) {
  wardrobe->ApplyCatalogue(engine::json::Read<FetchAvatarResponse::RootObject>(Fixture("store.json")), nullptr);
  ASSERT_EQ(wardrobe->categoriesAll.categories.size(), 1u);
  const auto& category = wardrobe->categoriesAll.categories[0];
  EXPECT_EQ(category.name, "hair");
  EXPECT_EQ(category.icon, "https://cdn/icons/hair.png");
  EXPECT_EQ(category.layer, 3);
  const DressUpItemsAllShop::Item& item = *wardrobe->GetItemById(101);
  EXPECT_EQ(item.name, "Braid");
  EXPECT_EQ(item.description, "A long braid");
  // Taken from the category the item was listed under; the model's flat item list has no other
  // grouping.
  EXPECT_EQ(item.item_category_id, 10);
  EXPECT_EQ(item.media.icon, "https://cdn/dressup/braid_s.png"); // joined as they are
  EXPECT_EQ(item.media.image, "https://cdn/dressup/braid.png");
  EXPECT_EQ(item.price, 30);
  EXPECT_EQ(item.gender_id, 2);
  EXPECT_EQ(item.game_currency_id, 5);
  ASSERT_TRUE(item.user);
  EXPECT_EQ(item.user->layer, 9);

  // Copying the list copies the items, but the user pointer in both copies leads to the same
  // record. Giving each copy its own record would break this.
  DressUpItemsAllShop::ItemsList handedOver = wardrobe->itemsAllShop;
  handedOver.items[0].user->owned = false; // what a picker marks, the wardrobe sees
  EXPECT_FALSE(wardrobe->GetItemById(101)->user->owned);
}

TEST_F(DressUpTest, WearingAnItemTakesItsCategoryNamesSlot) {
  using Cats = std::vector<FetchAvatarResponse::CategoryElement>;
  // Layers all 0, so the worn list keeps its order after each wear.
  const auto reply = Catalogue({Cats{Category(1, "hair", 0, {{11}, {12}}), Category(2, "top", 0, {{21}, {22}}),
                                     Category(3, "top", 0, {{31}}), Category(4, "shoes", 0, {{41}})}});
  // The walk goes through the worn ids in order and compares category names, not category ids.
  // Wearing 31 over {11, 21, 41} passes 11 (hair), meets 21 (top) and replaces it there. If no
  // name matches, the new id is appended. An unknown worn id ends the walk before that point, so
  // {11, 99} stays as it is.
  struct Case {
    const char* name;
    std::vector<int> worn;
    int wear;
    std::vector<int> after;
  } cases[] = {
      {"same category: replaced in place", {11, 21}, 12, {12, 21}},
      {"another category: appended", {11}, 41, {11, 41}},
      {"two categories of one name share a slot", {11, 21, 41}, 31, {11, 31, 41}},
      {"only the first of two worn is replaced", {21, 22}, 31, {31, 22}},
      {"already worn: unchanged", {11, 21}, 21, {11, 21}},
      {"an id not in the catalogue: nothing", {11}, 99, {11}},
      {"a worn id not in the catalogue stops the walk", {11, 99}, 41, {11, 99}},
      {"nothing worn yet", {}, 21, {21}},
  };
  for (const auto& c : cases) {
    wardrobe->ApplyCatalogue(reply, nullptr);
    // Set after ApplyCatalogue, because that call replaces the worn list with the one from the
    // reply.
    wardrobe->currentItems = c.worn;
    wardrobe->AddOrReplaceCurrentItem(c.wear);
    EXPECT_EQ(wardrobe->currentItems, c.after) << c.name;
  }
}

// ---- the requests ----

TEST_F(DressUpTest, EachRequestGoesOutWithTheBearerAndItsBodyAndItsReplyIsApplied) {
  server.Route("GET", kStore, {Reply::Json(kTwoCategories)});
  server.Route("POST", kPurchase,
               {Reply::Json(R"({"payload":{"payment_valid":[{"id":102}],"user":{"hard_currency":70}}})")});
  server.Route("PUT", kOutfit,
               {Reply::Json(R"({"payload":{"screens":{"profile":{"account":{"username":"after"}}}}})")});
  int bought = 0;
  // The cases build on each other and must stay in this order. The catalogue comes first, then the
  // purchase of 102 takes the place of 101, the other hair item, and that is why the outfit sent
  // last is [201,102].
  struct Case {
    const char* name;
    std::function<void()> send;
    const char* method;
    const char* path;
    std::string body;
    std::function<void()> check;
  } cases[] = {
      {"catalogue", [&] { wardrobe->SpawnData(nullptr); }, "GET", kStore, "",
       [&] {
         EXPECT_EQ(ItemIds(wardrobe->itemsAllShop), (std::vector<int>{101, 102, 103, 201}));
       }},
      {"purchase",
       [&] {
         wardrobe->PurchaseItem(
             102, [&](int id) { bought = id; }, nullptr);
       },
       "POST", kPurchase, R"({"items_id":[102],"is_video_watched":0})",
       [&] {
         EXPECT_EQ(bought, 102);
         EXPECT_EQ(root->gameData->HardUserCurrency(), 70);
       }},
      {"outfit", [&] { wardrobe->SaveCurrentDressup(); }, "PUT", kOutfit, R"({"items_id":[201,102]})",
       [&] { EXPECT_EQ(root->gameData->appData->screens.profile.account.username, "after"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the requests of the case before, so that the count below covers this case alone. The
    // routes stay in place.
    server.ClearRequests();
    c.send();
    Idle();
    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, c.method);
    EXPECT_EQ(sent[0].target, c.path);
    // The token is the one the fixture put into the signed-in player's profile.
    EXPECT_EQ(sent[0].Header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(sent[0].body, c.body);
    c.check();
  }
}

// ---- purchases ----

TEST_F(DressUpTest, APurchaseReply) {
  // Success hangs on the status being exactly 200, not on the body: 201 fails although it lists a
  // paid item, and a 200 that lists none succeeds. In the first case 103 shares the hair category
  // with the worn 101, so {201, 101} becomes {201, 103}, 103 joins the owned ids, and the balance
  // becomes the reply's 60.
  struct Case {
    const char* name;
    Reply reply;
    bool success;
    int balance;            // after the reply (100 before)
    std::vector<int> owned; // 101 and 201 before
    std::vector<int> worn;  // 201 and 101 before
  } cases[] = {
      {"200: owned, worn in its category's place, the player updated",
       Reply::Json(R"({"payload":{"payment_valid":[{"id":103}],"user":{"hard_currency":60}}})"),
       true,
       60,
       {101, 201, 103},
       {201, 103}},
      {"200 with nothing paid for: still a success",
       Reply::Json(R"({"payload":{"user":{"hard_currency":90}}})"),
       true,
       90,
       {101, 201},
       {201, 101}},
      {"200 without a user: the player stays",
       Reply::Json(R"({"payload":{"payment_valid":[{"id":103}]}})"),
       true,
       100,
       {101, 201, 103},
       {201, 103}},
      {"400: a failure, nothing applied",
       Reply::Json(R"({"payload":{"payment_valid":[{"id":103}],"user":{"hard_currency":0}}})", 400),
       false,
       100,
       {101, 201},
       {201, 101}},
      {"402: a failure",
       Reply::Json(R"({"errors":{"messages":[{"code":"NO_MONEY"}]}})", 402),
       false,
       100,
       {101, 201},
       {201, 101}},
      {"201 is not 200",
       Reply::Json(R"({"payload":{"payment_valid":[{"id":103}]}})", 201),
       false,
       100,
       {101, 201},
       {201, 101}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading again undoes what the previous case did to the owned and worn lists. The balance is
    // not part of the catalogue, so it is put back separately on the next line.
    Load(kTwoCategories);
    root->gameData->User->HardCurrency = 100;
    server.Route("POST", kPurchase, {c.reply});
    int events = 0;
    // The listener refers to a local counter while the event itself outlives this loop pass, so it
    // must be removed before the pass ends. Left in place, it would write to a variable that no
    // longer exists.
    const auto listener = ActionEvents::OnCurrencyAmountUpdated.Add([&] { ++events; });
    std::vector<int> successes;
    int failures = 0;
    wardrobe->PurchaseItem(
        103, [&](int id) { successes.push_back(id); }, [&] { ++failures; });
    Idle();
    ActionEvents::OnCurrencyAmountUpdated.Remove(listener);
    // The callback receives the id that was asked for, even when the reply lists nothing as paid.
    EXPECT_EQ(successes, c.success ? std::vector<int>{103} : std::vector<int>{});
    EXPECT_EQ(failures, c.success ? 0 : 1);
    // The currency event fires once for a success, also when the reply has no user and the balance
    // stays at 100.
    EXPECT_EQ(events, c.success ? 1 : 0);
    EXPECT_EQ(root->gameData->HardUserCurrency(), c.balance);
    EXPECT_EQ(wardrobe->itemsOwned, c.owned);
    EXPECT_EQ(wardrobe->currentItems, c.worn);
    EXPECT_FALSE(wardrobe->GetItemById(103)->user->owned); // the reply's record is the server's view
  }
}

TEST_F(DressUpTest, AnItemsPurchaseGoesOutOnceWhileItIsOut) {
  Load(kTwoCategories);
  // This single reply answers both purchases below and names 103 in each, yet the success callback
  // for the other one still reports 102.
  server.Route("POST", kPurchase, {Reply::Json(R"({"payload":{"payment_valid":[{"id":103}]}})")});
  std::vector<int> successes;
  int failures = 0;
  const auto success = [&](int id) { successes.push_back(id); };
  const auto failure = [&] { ++failures; };
  wardrobe->PurchaseItem(103, success, failure);
  wardrobe->PurchaseItem(103, success, failure); // a second tap: nothing
  wardrobe->PurchaseItem(102, success, failure); // another item goes out
  // The mark is set as soon as the call is made, before the scene has run; that is what stops the
  // second tap.
  EXPECT_TRUE(wardrobe->IsPurchaseUnderWay(103));
  Idle();
  EXPECT_EQ(To(kPurchase).size(), 2u);
  // The two purchases are under way together: their replies may come in either order.
  std::sort(successes.begin(), successes.end());
  EXPECT_EQ(successes, (std::vector<int>{102, 103}));
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(wardrobe->IsPurchaseUnderWay(103));

  // Once answered, failed or given up on, the item can be bought again.
  server.Route("POST", kPurchase, {Reply::Status(400)});
  // The mark from the first purchase must be gone for this to be sent at all. The failure count of
  // 1 shows that it was sent and answered.
  wardrobe->PurchaseItem(103, success, failure);
  Idle();
  EXPECT_EQ(failures, 1);
  server.Route("POST", kPurchase, {Reply::WithFault(Reply::Fault::Drop)});
  wardrobe->PurchaseItem(103, success, failure);
  Idle();
  // A dropped connection must clear the mark too, or the item could not be bought again while the
  // screen lives.
  EXPECT_FALSE(wardrobe->IsPurchaseUnderWay(103));
  EXPECT_EQ(failures, 1); // a call given up on reaches no handler
  server.Route("POST", kPurchase, {Reply::Json("{}")});
  // Clears the earlier purchases from the record, so the count of 1 below belongs to the last call
  // alone.
  server.ClearRequests();
  wardrobe->PurchaseItem(103, success, failure);
  Idle();
  EXPECT_EQ(To(kPurchase).size(), 1u);
  EXPECT_EQ(successes, (std::vector<int>{102, 103, 103}));
}

// Item 102 has the amount 0 in the catalogue, so InitiateItemPurchase goes straight to the request
// with no further step from the test. The null failure callback is allowed.
TEST_F(DressUpTest, AFreeItemIsBoughtAtOnceWithoutAConfirmation) {
  Load(kTwoCategories);
  server.Route("POST", kPurchase, {Reply::Json(R"({"payload":{"payment_valid":[{"id":102}]}})")});
  int bought = 0;
  wardrobe->InitiateItemPurchase(
      *wardrobe->GetItemById(102), [&](int id) { bought = id; }, nullptr);
  Idle();
  ASSERT_EQ(To(kPurchase).size(), 1u);
  EXPECT_EQ(To(kPurchase)[0].body, R"({"items_id":[102],"is_video_watched":0})");
  EXPECT_EQ(bought, 102);
  EXPECT_EQ(wardrobe->currentItems, (std::vector<int>{201, 102})); // in place of the worn hair
}

// ---- the item list for other screens ----

TEST_F(DressUpTest, GetAvatarsListHandsOverTheHeldListAtOnceThenTheReloadedOne) {
  // The two replies are used in turn, one for each load, and they differ by item 12 so that the
  // held list can be told from the reloaded one.
  server.Route("GET", kStore,
               {Reply::Json(R"({"payload":[{"categories":[{"id":1,"items":[{"id":11}]}]}]})"),
                Reply::Json(R"({"payload":[{"categories":[{"id":1,"items":[{"id":11},{"id":12}]}]}]})")});
  std::vector<std::vector<int>> answers;
  const auto record = [&](const DressUpItemsAllShop::ItemsList& list) { answers.push_back(ItemIds(list)); };

  wardrobe->GetAvatarsList(record); // nothing held: only the loaded list
  EXPECT_TRUE(answers.empty());
  Idle();
  EXPECT_EQ(answers, (std::vector<std::vector<int>>{{11}}));

  answers.clear();
  // With a catalogue held, the callback runs twice: inside this call with the old list, and again
  // once the new reply has arrived. Callers must therefore accept repeated answers.
  wardrobe->GetAvatarsList(record);
  EXPECT_EQ(answers, (std::vector<std::vector<int>>{{11}})); // at once
  Idle();
  EXPECT_EQ(answers, (std::vector<std::vector<int>>{{11}, {11, 12}}));
  // A held list does not save a request, so two calls mean two loads.
  EXPECT_EQ(To(kStore).size(), 2u);
}

TEST_F(DressUpTest, AnEmptyStoreListIsAnEmptyLoadedWardrobeHandedOver) {
  std::vector<std::size_t> sizes;
  server.Route("GET", kStore, {Reply::Json(R"({"status":"OK","payload":[]})")});
  // The callback must run for an empty list as well, or a caller waiting for an answer would never
  // get one. Recording sizes tells an empty answer from none.
  wardrobe->GetAvatarsList([&](const DressUpItemsAllShop::ItemsList& list) { sizes.push_back(list.items.size()); });
  Idle();
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0}));
  EXPECT_EQ(To(kStore).size(), 1u); // a good reply, not sent again
  EXPECT_TRUE(wardrobe->isDataLoaded);
  // Nothing is worn, so there is no selected item and the result is null; callers have to check
  // for that.
  EXPECT_EQ(wardrobe->GetSeletecedAvatar(), nullptr);
}

// ---- the outfit ----

TEST_F(DressUpTest, TheOutfitIsSavedOnlyOnceLoaded) {
  // Filled by hand without a catalogue, so this is not the player's real outfit. Saving it would
  // send a list that was never loaded, and therefore no request goes out.
  wardrobe->currentItems = {5};
  wardrobe->SaveCurrentDressup();
  Idle();
  EXPECT_TRUE(To(kOutfit).empty());

  Load(kTwoCategories);
  server.Route("PUT", kOutfit, {Reply::Json("{}")});
  // Item 103 takes the hair slot of 101, so {201, 101} becomes {201, 103}. It has not been bought
  // here, and saving does not filter it out.
  wardrobe->AddOrReplaceCurrentItem(103); // worn in memory: sent as it stands
  wardrobe->SaveCurrentDressup();
  Idle();
  ASSERT_EQ(To(kOutfit).size(), 1u);
  EXPECT_EQ(To(kOutfit)[0].body, R"({"items_id":[201,103]})");
}

TEST_F(DressUpTest, TheOutfitReplysAccountReplacesTheCachedOneOnlyWhenPresent) {
  Load(kTwoCategories);
  // Unlike a purchase, this reply is judged by its account and not by its status, so the one with
  // 400 is still applied. An account with no fields also counts and blanks the cached name.
  struct Case {
    const char* name;
    Reply reply;
    const char* username; // the cached account's afterwards ("before" before)
    // Stays empty for replies that carry no thumb, because the account is replaced as a whole and
    // old.png must not survive from the earlier one.
    const char* thumb = "";
  } cases[] = {
      {"present", Reply::Json(R"({"payload":{"screens":{"profile":{"account":{"username":"Ana","thumb":"t"}}}}})"),
       "Ana", "t"},
      {"present with another status",
       Reply::Json(R"({"payload":{"screens":{"profile":{"account":{"username":"Bo"}}}}})", 400), "Bo"},
      {"present and empty", Reply::Json(R"({"payload":{"screens":{"profile":{"account":{}}}}})"), ""},
      {"no account", Reply::Json(R"({"payload":{"screens":{"profile":{"title":"x"}}}})"), "before"},
      {"no screens", Reply::Json(R"({"payload":{"message":{"code":"OK"}}})"), "before"},
  };
  for (const auto& c : cases) {
    // Refilled for each case, with all four fields set, so that merging the reply into the old
    // account would show up as a leftover value.
    root->gameData->appData->screens.profile.account = {"before", "old.png", "f", "leo"};
    server.Route("PUT", kOutfit, {c.reply});
    wardrobe->SaveCurrentDressup();
    Idle();
    const auto& account = root->gameData->appData->screens.profile.account;
    EXPECT_EQ(account.username, c.username) << c.name;
    // The username "before" marks the cases in which the cached account stays, and there the old
    // thumb is expected as well.
    EXPECT_EQ(account.thumb, std::string(c.username) == "before" ? "old.png" : c.thumb) << c.name;
  }
  root->gameData->appData.reset(); // nothing cached: nothing to replace
  server.Route("PUT", kOutfit, {Reply::Json(R"({"payload":{"screens":{"profile":{"account":{}}}}})")});
  wardrobe->SaveCurrentDressup();
  Idle();
  // The reply holds an account, but it must not bring a new appData into being when none was
  // cached.
  EXPECT_FALSE(root->gameData->appData);
}
