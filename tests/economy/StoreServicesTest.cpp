#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "economy/CurrencyView.h"
#include "economy/DressUpScreen.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/CustomCanvasSceneObject.h"

using namespace fk;

namespace {

// The screen the modal opens over.
class RootScreen : public CustomCanvasSceneObject {
public:
  std::string ScreenName() const override { return "RootScreen"; }
};

AppData::Product Product(int id, int reward, int order = 0) {
  AppData::Product product;
  product.id = id;
  product.reward = reward;
  product.order = order;
  return product;
}

AppData::OffersItem Category(std::string type, std::vector<AppData::Product> products) {
  AppData::OffersItem item;
  item.type = std::move(type);
  item.products = std::move(products);
  return item;
}

class StoreServicesTest : public ::testing::Test {
protected:
  StoreServicesTest() : app(Settings(dir)) {
    engine::Object& blocker = scene.CreateObject(std::string(BackStackManager::kBlockerPath).substr(1));
    blocker.AddComponent<engine::ui::InputBlocker>();
    blocker.SetActive(false);
    root = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    engine::Object& canvas = scene.CreateObject("Canvas");
    home = &scene.CreateObject("Root", &canvas).AddComponent<RootScreen>();
    bank = &scene.CreateObject("StoreScreen", &canvas).AddComponent<StoreScreen>();
    modal = &scene.CreateObject("StoreModalCanvas", &canvas).AddComponent<StoreModalCanvas>();
    wardrobe = &scene.CreateObject("DressUpScreen", &canvas).AddComponent<DressUpScreen>();
    BackStackManager::Instance().PushScene(home, true, {});
    scene.RunFor(1);
  }
  static engine::AppSettings Settings(const test::TempDir& dir) {
    engine::AppSettings settings;
    settings.dataDir = dir.Path();
    return settings;
  }

  // The cached start-up payload's catalogue and out-of-currency list, and the player's balance.
  void Cache(std::vector<AppData::OffersItem> categories, std::vector<int> configured = {}, int balance = 0) {
    AppData::Payload payload;
    payload.screens.offers.items = std::move(categories);
    payload.config.outOfCurrency = AppData::OutOfCurrency{AppData::HardCurrency{std::move(configured)}};
    root->gameData->appData = std::move(payload);
    root->gameData->User = UserProfile{};
    root->gameData->User->HardCurrency = balance;
  }
  std::vector<int> Listed() const {
    std::vector<int> ids;
    for (const auto& p : modal->products) ids.push_back(p.id);
    return ids;
  }
  bool ModalOpen() const {
    for (const auto& m : home->arrModalScreens)
      if (m.Get() == modal) return true;
    return false;
  }

  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  GameManager* root = nullptr;
  RootScreen* home = nullptr;
  StoreScreen* bank = nullptr;
  StoreModalCanvas* modal = nullptr;
  DressUpScreen* wardrobe = nullptr;
};

} // namespace

TEST_F(StoreServicesTest, ClosestProductCoversTheShortfall) {
  const std::vector<AppData::OffersItem> catalogue{Category("gifts", {}),
                                                   Category("hard", {Product(1, 10), Product(2, 40), Product(3, 100)})};
  struct Case {
    const char* name;
    int cost, balance;
    int product; // 0: none
  } cases[] = {
      {"shortfall 30", 50, 20, 2},
      {"exactly the reward", 60, 20, 2},
      {"covered already: the first product", 50, 60, 1},
      {"nothing large enough", 200, 20, 0},
      {"extreme numbers do not wrap", INT_MAX, INT_MIN + 1, 0},
      {"extreme numbers the other way", INT_MIN, INT_MAX, 1},
  };
  for (const auto& c : cases) {
    Cache(catalogue, {}, c.balance);
    const AppData::Product* product = bank->GetClosestProduct(c.cost);
    EXPECT_EQ(product ? product->id : 0, c.product) << c.name;
  }
}

TEST_F(StoreServicesTest, ClosestProductSearchesTheCategoriesInOrderWhateverTheirType) {
  Cache({Category("cash", {Product(7, 35)}), Category("hard", {Product(1, 40)})}, {}, 0);
  EXPECT_EQ(bank->GetClosestProduct(30)->id, 7);
  Cache({Category("hard", {Product(1, 10), Product(2, 20)})}, {}, 0);
  EXPECT_EQ(bank->GetClosestProduct(30), nullptr);
  Cache({}, {}, 0);
  EXPECT_EQ(bank->GetClosestProduct(0), nullptr);
  root->gameData->appData.reset();
  EXPECT_EQ(bank->GetClosestProduct(0), nullptr);
}

TEST_F(StoreServicesTest, TheModalListsTheConfiguredProductsAndTheGivenOneSortedOnce) {
  const std::vector<AppData::OffersItem> catalogue{
      Category("hard", {Product(3, 10, 1), Product(5, 50, 2), Product(8, 80, 0), Product(9, 90, 1)})};
  const AppData::Product given5 = Product(5, 50, 2), given3 = Product(3, 10, 1), given8 = Product(8, 80, 0);
  struct Case {
    const char* name;
    std::vector<int> configured;
    const AppData::Product* given;
    std::vector<int> listed;
  } cases[] = {
      {"configured 3 and 5, given 5", {3, 5}, &given5, {3, 5}},
      {"equal orders keep their order, the given one once", {3, 9}, &given3, {3, 9}},
      {"the given id configured twice", {5, 5}, &given5, {5}},
      {"nothing configured", {}, &given5, {5}},
      {"ids the catalogue lacks are skipped", {42, 3}, &given5, {3, 5}},
      {"sorted by order", {5, 3}, &given8, {8, 3, 5}},
  };
  for (const auto& c : cases) {
    Cache(catalogue, c.configured, 0);
    modal->ShowProduct(c.given, nullptr, nullptr);
    EXPECT_EQ(Listed(), c.listed) << c.name;
    BackStackManager::Instance().PopModal(false);
    scene.RunFor(1);
  }
}

TEST_F(StoreServicesTest, ShowProductKeepsTheActionsAndOpensOverTheCurrentScreen) {
  Cache({Category("hard", {Product(1, 40)})}, {}, 0);
  int successes = 0, failures = 0;
  modal->ShowProduct(
      bank->GetClosestProduct(30), [&] { ++successes; }, [&] { ++failures; });
  EXPECT_TRUE(ModalOpen());
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), home);
  modal->OnPurchaseSuccess();
  modal->OnPurchaseFailure();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 1);
  // The list is the modal's own: replacing the cached payload leaves it intact.
  Cache({}, {}, 0);
  EXPECT_EQ(Listed(), (std::vector<int>{1}));
  EXPECT_EQ(modal->products[0].reward, 40);
}

TEST_F(StoreServicesTest, WithoutAProductTheModalOpensNothing) {
  Cache({Category("hard", {Product(1, 10)})}, {1}, 0);
  int successes = 0;
  modal->ShowProduct(
      bank->GetClosestProduct(500), [&] { ++successes; }, nullptr);
  EXPECT_FALSE(ModalOpen());
  EXPECT_TRUE(modal->products.empty());
  EXPECT_FALSE(modal->OnPurchaseSuccess);
}

TEST_F(StoreServicesTest, TheWornAvatarAndTheHeldWardrobeList) {
  EXPECT_EQ(wardrobe->GetSeletecedAvatar(), nullptr);
  int calls = 0;
  wardrobe->GetAvatarsList([&](const DressUpItemsAllShop::ItemsList&) { ++calls; });
  EXPECT_EQ(calls, 0); // nothing held yet

  DressUpItemsAllShop::Item hair, dress;
  hair.id = 11;
  dress.id = 12;
  dress.media.image = "https://cdn/dress.png";
  wardrobe->itemsAllShop.items = {hair, dress};
  wardrobe->isCatalogueHeld = true;
  wardrobe->currentItems = {12, 11};
  ASSERT_NE(wardrobe->GetSeletecedAvatar(), nullptr);
  EXPECT_EQ(wardrobe->GetSeletecedAvatar()->media.image, "https://cdn/dress.png");
  wardrobe->currentItems = {99, 11};
  EXPECT_EQ(wardrobe->GetSeletecedAvatar(), nullptr); // worn but not in the list

  std::size_t seen = 0;
  wardrobe->GetAvatarsList([&](const DressUpItemsAllShop::ItemsList& list) {
    ++calls;
    seen = list.items.size();
  });
  EXPECT_EQ(calls, 1); // at once
  EXPECT_EQ(seen, 2u);
  wardrobe->GetAvatarsList(nullptr);
}

TEST_F(StoreServicesTest, AWardrobeItemBeyondTheBalanceOpensTheModalOrTheBank) {
  Cache({Category("hard", {Product(1, 10), Product(2, 100)})}, {1}, 20);
  DressUpItemsAllShop::Item coat;
  coat.id = 31;
  coat.price = 90;
  int failures = 0;
  engine::LogCapture log;
  wardrobe->InitiateItemPurchase(coat, nullptr, [&] { ++failures; });
  ASSERT_TRUE(ModalOpen());
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2}));
  modal->OnPurchaseFailure();
  EXPECT_EQ(failures, 1);
  // Bought currency leads to the confirmation of the same item.
  modal->OnPurchaseSuccess();
  EXPECT_TRUE(log.Contains("confirmation is not built yet, item 31"));
  BackStackManager::Instance().PopModal(false);
  scene.RunFor(1);

  coat.price = 500; // no product covers it: the bank
  wardrobe->InitiateItemPurchase(coat, nullptr, nullptr);
  EXPECT_FALSE(ModalOpen());
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), bank);
}

TEST_F(StoreServicesTest, AnAffordableOrFreeItemGoesStraightToItsPurchase) {
  Cache({Category("hard", {Product(1, 100)})}, {}, 50);
  DressUpItemsAllShop::Item item;
  item.id = 40;
  engine::LogCapture log;
  wardrobe->InitiateItemPurchase(item, nullptr, nullptr); // free: the request, no confirmation
  EXPECT_TRUE(log.Contains("store/me not sent")); // this scene has no pipeline
  EXPECT_FALSE(log.Contains("confirmation is not built yet, item 40"));
  item.price = 50; // exactly the balance
  wardrobe->InitiateItemPurchase(item, nullptr, nullptr);
  EXPECT_TRUE(log.Contains("confirmation is not built yet, item 40"));
  EXPECT_FALSE(ModalOpen());
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), home);
}

TEST_F(StoreServicesTest, TheCurrencyCounterFollowsTheSignedInBalance) {
  const std::size_t listenersBefore = ActionEvents::OnCurrencyAmountUpdated.Count();
  engine::Object& widget = scene.CreateObject("CurrencyView");
  auto& label = widget.AddComponent<engine::ui::Text>();
  label.text = "-";
  auto& view = widget.AddComponent<CurrencyView>();
  view.txtCurrencyBonus = &label;

  ActionEvents::CurrencyAmountUpdated();
  EXPECT_EQ(label.text, "-"); // before sign-in the label is left as it is

  Cache({}, {}, 42);
  ActionEvents::CurrencyAmountUpdated();
  EXPECT_EQ(label.text, "42");

  widget.SetActive(false);
  root->gameData->User->HardCurrency = 7;
  EXPECT_EQ(label.text, "42");
  widget.SetActive(true); // enabling refreshes
  EXPECT_EQ(label.text, "7");

  scene.Destroy(widget);
  scene.RunFrames(1);
  ActionEvents::CurrencyAmountUpdated(); // a destroyed counter no longer listens
  EXPECT_EQ(ActionEvents::OnCurrencyAmountUpdated.Count(), listenersBefore);
}

TEST_F(StoreServicesTest, TheCurrencyCounterOpensTheBankOnce) {
  auto& view = scene.CreateObject("CurrencyView").AddComponent<CurrencyView>();
  view.OnClickEvent();
  scene.RunFor(1);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), bank);
  EXPECT_EQ(BackStackManager::Instance().Count(), 2u);
  view.OnClickEvent(); // already on the bank
  scene.RunFor(1);
  EXPECT_EQ(BackStackManager::Instance().Count(), 2u);
}
