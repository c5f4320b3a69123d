/*
 * Loads the wardrobe catalogue, derives the owned and worn ids from it, and sends purchases and
 * the worn outfit to the server. ApplyCatalogue rebuilds the lists and the id-to-layer map that
 * the other methods look items up in. A purchase enters through InitiateItemPurchase, which picks
 * a path by price and balance; the reply to PurchaseItem then updates the player, itemsOwned and
 * currentItems. SortCurrentItems puts the worn ids in layer order, and SaveCurrentDressup sends
 * them as they stand.
 */
#include "economy/DressUpScreen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/Log.h"
#include "engine/json/Json.h"
#include "ui/BackStackManager.h"

namespace fk {

namespace {

// Without game data the request goes out with no authentication headers set here.
CSRequestHelper Request(std::string uri, std::string method, std::string body = {}) {
  CSRequestHelper request;
  request.Uri = std::move(uri);
  request.Method = std::move(method);
  request.BodyString = std::move(body);
  GameManager* root = GameManager::Instance();
  if (root && root->gameData) request.Headers = root->gameData->BuildAuthDict(false);
  return request;
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

// The pointer leads into itemsAllShop, so it must not be kept across ApplyCatalogue, which
// replaces that list. With a duplicated id the first entry wins.
const DressUpItemsAllShop::Item* DressUpScreen::GetItemById(int id) const {
  for (const auto& item : itemsAllShop.items)
    if (item.id == id) return &item;
  return nullptr;
}

// Takes the front of currentItems, which after sorting is the worn item with the lowest layer.
const DressUpItemsAllShop::Item* DressUpScreen::GetSeletecedAvatar() const {
  return currentItems.empty() ? nullptr : GetItemById(currentItems.front());
}

// With a catalogue already held, onComplete runs twice: at once with the held items, then again
// with the fresh reply. Callers must therefore accept repeated calls.
void DressUpScreen::GetAvatarsList(std::function<void(const DressUpItemsAllShop::ItemsList&)> onComplete) {
  if (isCatalogueHeld && onComplete) onComplete(itemsAllShop);
  SpawnData([this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(itemsAllShop);
  });
}

void DressUpScreen::SpawnData(std::function<void()> onComplete) {
  ClientServerManager::SendServerCall<FetchAvatarResponse::RootObject>(
      *this, Request(RestApi::GetAPI_FetchAvatarData(), "GET"),
      [this, onComplete = std::move(onComplete)](const FetchAvatarResponse::RootObject& reply, int) {
        ApplyCatalogue(reply, onComplete);
      });
}

void DressUpScreen::ApplyCatalogue(const FetchAvatarResponse::RootObject& reply, std::function<void()> onComplete) {
  // Everything below appends, so a second load would double the lists if they were not emptied
  // first.
  categoriesAll = {};
  itemsAllShop = {};
  itemsOwned.clear();
  currentItems.clear();
  itemIdToCategoryLayerMap.clear();
  // A reply without a store is a wardrobe with nothing in it, loaded all the same.
  if (!reply.payload.empty()) {
    for (const auto& category : reply.payload.front().categories) {
      if (category.items.empty()) continue;
      categoriesAll.categories.push_back({category.id, category.name, category.icon_path, category.layer});
      for (const auto& source : category.items) {
        DressUpItemsAllShop::Item item;
        item.id = source.id;
        item.name = source.title;
        item.description = source.description;
        item.item_category_id = category.id;
        // The two parts are joined with no separator: "a/" and "b.png" give "a/b.png", so
        // path_root has to bring its own slash.
        item.media.icon = source.asset.path_root + source.asset.files.thumb;
        item.media.image = source.asset.path_root + source.asset.files.default_;
        item.price = source.amount;
        item.gender_id = source.gender_id;
        item.game_currency_id = source.game_currency_id;
        item.user = std::make_shared<FetchAvatarResponse::DressupUser>(source.user);
        if (source.user.owned) itemsOwned.push_back(item.id);
        if (source.user.wore == 1) currentItems.push_back(item.id);
        // An id in two categories is the server's mistake: its first category's layer stands.
        itemIdToCategoryLayerMap.emplace(item.id, category.layer);
        itemsAllShop.items.push_back(std::move(item));
      }
    }
  }
  isCatalogueHeld = true;
  if (onComplete) onComplete();
  SortCurrentItems();
  isDataLoaded = true;
}

void DressUpScreen::SortCurrentItems() {
  // A worn id without a layer (not in the catalogue) goes after the others.
  const auto layer = [this](int id) {
    // Pairs compare by their first number, so a known layer 5, {0, 5}, sorts before an unknown id,
    // {1, 0}, however high the layer is.
    auto it = itemIdToCategoryLayerMap.find(id);
    return it == itemIdToCategoryLayerMap.end() ? std::pair{1, 0} : std::pair{0, it->second};
  };
  // A stable sort keeps ids of equal layer in the order they already had.
  std::stable_sort(currentItems.begin(), currentItems.end(), [&](int a, int b) { return layer(a) < layer(b); });
}

// Puts the item on in place of the worn one of the same category, or adds it when that category
// has none. Categories are matched by name, so two ids sharing a name count as one slot. With 4
// and 7 worn, and 9 in the category of 4, the list becomes 9 and 7 before sorting.
void DressUpScreen::AddOrReplaceCurrentItem(int itemId) {
  const DressUpItemsAllShop::Item* item = GetItemById(itemId);
  if (!item) return;
  const auto categoryName = [this](const DressUpItemsAllShop::Item& of) -> const std::string* {
    for (const auto& category : categoriesAll.categories)
      if (category.id == of.item_category_id) return &category.name;
    return nullptr;
  };
  const std::string* name = categoryName(*item);
  for (int& worn : currentItems) {
    const DressUpItemsAllShop::Item* wornItem = GetItemById(worn);
    if (!wornItem) return;
    const std::string* wornName = categoryName(*wornItem);
    if (name && wornName && *name == *wornName) {
      worn = itemId;
      // Sorting reorders the list being looped over, so the method returns right after it.
      SortCurrentItems();
      return;
    }
  }
  currentItems.push_back(itemId);
  SortCurrentItems();
}

void DressUpScreen::InitiateItemPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)> onSuccess,
                                         std::function<void()> onFailure) {
  // A free item skips both the balance check and the confirmation.
  if (item.price == 0) {
    PurchaseItem(item.id, std::move(onSuccess), std::move(onFailure));
    return;
  }
  GameManager* root = GameManager::Instance();
  // Missing game data counts as a balance of 0, which sends any item with a positive price down
  // the bank path.
  const int balance = root && root->gameData ? root->gameData->HardUserCurrency() : 0;
  // An exact balance is enough: 50 covers a price of 50, while 49 leads to the product offer.
  if (balance >= item.price) {
    ShowItemForPurchase(item, std::move(onSuccess), std::move(onFailure));
    return;
  }
  StoreScreen* bank = StoreScreen::Instance();
  const AppData::Product* product = bank ? bank->GetClosestProduct(item.price) : nullptr;
  if (product && StoreModalCanvas::Instance()) {
    // Once currency is bought, the same item's confirmation with the same callbacks.
    auto retry = [self = engine::Ref<DressUpScreen>(this), item, onSuccess, onFailure] {
      if (self) self->ShowItemForPurchase(item, onSuccess, onFailure);
    };
    StoreModalCanvas::Instance()->ShowProduct(product, std::move(retry), std::move(onFailure));
    return;
  }
  if (bank) BackStackManager::Instance().PushScene(bank, true, {});
}

void DressUpScreen::ShowItemForPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)>,
                                        std::function<void()>) {
  engine::Log::Info("@@@ DressUpScreen: the purchase confirmation is not built yet, item " + std::to_string(item.id));
}

void DressUpScreen::PurchaseItem(int itemId, std::function<void(int)> onSuccess, std::function<void()> onFailure,
                                 int isVideoWatched) {
  // One request per item at a time: a second tap must not pay twice.
  if (!purchasesUnderWay.insert(itemId).second) return;
  DressUpPurchaseItems::InputParams body{{itemId}, isVideoWatched};
  auto handler = [this, itemId, onSuccess = std::move(onSuccess),
                  onFailure = std::move(onFailure)](const DressUpPurchaseItems::RootObject& reply, int status) {
    // Released before the status check, so a refused purchase can be tried again.
    purchasesUnderWay.erase(itemId);
    if (status != 200) {
      if (onFailure) onFailure();
      return;
    }
    GameManager* root = GameManager::Instance();
    if (reply.payload.user && root && root->gameData) root->gameData->UpdateUserStats(&*reply.payload.user);
    // Raised after the stats are updated, so that listeners such as the currency counter read the
    // new balance.
    ActionEvents::CurrencyAmountUpdated();
    for (const auto& paid : reply.payload.payment_valid) {
      // The id may already be listed as owned, and a second entry is avoided.
      if (!Contains(itemsOwned, paid.id)) itemsOwned.push_back(paid.id);
      AddOrReplaceCurrentItem(paid.id);
    }
    if (onSuccess) onSuccess(itemId);
  };
  // The last callback also releases the id; otherwise the item would stay blocked by the check at
  // the top.
  ClientServerManager::SendServerCall<DressUpPurchaseItems::RootObject>(
      *this, Request(RestApi::PostAPI_PurchaseDressupItem(), "POST", engine::json::Write(body)), std::move(handler),
      [this, itemId] { purchasesUnderWay.erase(itemId); });
}

void DressUpScreen::SaveCurrentDressup() {
  // Until a catalogue has been applied, currentItems does not reflect the worn outfit, and sending
  // it could overwrite the saved one.
  if (!isDataLoaded) return;
  DressupUserItemsWeared::InputParams body{currentItems};
  ClientServerManager::SendServerCall<SaveDressupResponse::RootObject>(
      *this, Request(RestApi::PutAPI_SaveDressupItemState(), "PUT", engine::json::Write(body)),
      [](const SaveDressupResponse::RootObject& reply, int) {
        const auto& account = reply.payload.screens.profile.account;
        GameManager* root = GameManager::Instance();
        if (!account || !root || !root->gameData || !root->gameData->appData) return;
        root->gameData->appData->screens.profile.account = *account;
      });
}

} // namespace fk
