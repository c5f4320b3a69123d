/*
 * Builds the promo-code screen in code and runs one redemption at a time: OK posts the typed text,
 * and the reply either closes the screen, leaves it open or opens a dialog whose button closes it.
 * requestOut_ is the gate that the click handler sets and both request callbacks clear. The
 * widgets made in OnCreated are kept as refs and looked up again at each use, so a handler that
 * finds one gone skips that step. The banner is filled in later, on screen init, into the image
 * that OnCreated made.
 */
#include "social/PromoCanvas.h"

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/AccountRecords.h"
#include "engine/BindToOwner.h"
#include "engine/json/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/BackStackManager.h"
#include "ui/MessageBoxScreen.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {
const engine::Color kScreenColor{0.07f, 0.06f, 0.1f, 1};
} // namespace

void PromoCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = popup::AddScreenPanel(scene, GetObject(), kScreenColor);
  engine::Object& banner = popup::Place(scene, root, "Banner", {0.5f, 1}, {0.5f, 1}, {900, 400}, {0, -380});
  image = &banner.AddComponent<engine::ui::Image>();
  // This tint fills the box until a picture arrives; LoadBanner's callback then turns it white,
  // since any other colour would stain the picture.
  image->color = {0.9f, 0.5f, 0.55f, 1};
  image->preserveAspect = true;
  image->raycastTarget = false;
  // Anchored along the whole top edge, so -120 is relative: the label is 120 units narrower than
  // the screen, whatever its width.
  headingText = &popup::AddLabel(popup::Place(scene, root, "Heading", {0, 1}, {1, 1}, {-120, 120}, {0, -680}), 56);
  headingText->text = "Enter your promo code";
  engine::Object& field = popup::Place(scene, root, "PromoInput", {0.5f, 1}, {0.5f, 1}, {820, 130}, {0, -860});
  field.AddComponent<engine::ui::Image>().color = {1, 1, 1, 1};
  auto& input = field.AddComponent<engine::ui::InputField>();
  auto& placeholder = popup::AddLabel(popup::Place(scene, field, "Placeholder", {0, 0}, {1, 1}, {-40, 0}), 40);
  placeholder.text = "Code";
  placeholder.color = {0.5f, 0.5f, 0.5f, 1};
  auto& text = popup::AddLabel(popup::Place(scene, field, "Text", {0, 0}, {1, 1}, {-40, 0}), 40);
  text.color = {0.1f, 0.1f, 0.1f, 1};
  input.textComponent = &text;
  input.placeholder = &placeholder;
  promoInput = &input;
  popup::AddCaptionButton(scene, root, "OKButton", "OK", {0, 820}, [this] { OnOkClickEvent(); });
  popup::AddCaptionButton(scene, root, "CloseButton", "Close", {0, 660}, [this] { OnCloseClickEvent(); });
}

void PromoCanvas::OnDestroy() {
  // A second copy left OnCreated before it made a banner, so its ref is empty and there is no
  // sprite to give back.
  if (engine::ui::Image* banner = image.Get()) AssetCache::GiveBack(banner->loadedSprite);
  CustomCanvasSceneObject::OnDestroy();
}

void PromoCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  LoadBanner();
}

void PromoCanvas::LoadBanner() {
  GameManager* root = GameManager::Instance();
  // Without a start-up payload there is no address to load from, and the banner keeps its plain
  // tint.
  if (!root || !root->gameData || !root->gameData->appData) return;
  const std::string url = root->gameData->appData->config.images.PROMOTE_CODE;
  if (url.empty()) return;
  if (engine::ui::Image* banner = image.Get())
    AssetCache::Instance().ShowDownloadedPicture(*this, *banner, url, [](engine::ui::Image& shown) {
      shown.color = {1, 1, 1, 1};
    });
}

void PromoCanvas::OnOkClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  engine::ui::InputField* input = promoInput.Get();
  // The click sound has already played, so a refused press is still heard. The requestOut_ test
  // keeps a double tap from posting the same code twice.
  if (!input || input->text().empty() || requestOut_) return;
  GameManager* root = GameManager::Instance();
  CSRequestHelper request;
  request.Uri = RestApi::PostAPI_PromoCode();
  request.Method = "POST";
  if (root && root->gameData) request.Headers = root->gameData->BuildAuthDict(false);
  request.BodyString = engine::json::Write(PromoCodeResponse::InputParams{input->text()});
  // Set before the call: if a callback ran at once, setting it afterwards would leave the gate
  // shut for good.
  requestOut_ = true;
  ClientServerManager::SendServerCall<PromoCodeResponse::RootObject>(
      *this, std::move(request),
      [this](const PromoCodeResponse::RootObject& reply, int status) {
        requestOut_ = false;
        // Any reply that was read clears the field, whatever its status; the other callback below
        // leaves the typed code in place, ready for another press.
        if (engine::ui::InputField* field = promoInput.Get()) field->SetText("");
        const auto& messages = reply.errors.messages;
        // Only a 200 whose message list is present and empty closes at once. A 200 without a list,
        // or an empty list under another status, falls through to the next test.
        if (status == 200 && messages && messages->empty()) return PopIfOnTop();
        if (!messages || messages->empty()) return; // nothing to say: the screen stays open
        // The message's code doubles as the localization key; messages after the first are not
        // shown.
        const std::string text = LocalizationManager::Instance().GetValueForKey(messages->front().code, false);
        MessageBoxScreen::ShowDialogOK("", text, engine::BindToOwner(*this, [this](int) { PopIfOnTop(); }));
      },
      [this] { requestOut_ = false; });
}

void PromoCanvas::OnCloseClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  PopIfOnTop();
}

void PromoCanvas::PopIfOnTop() {
  BackStackManager& navigation = BackStackManager::Instance();
  if (navigation.PeekScene() == this) navigation.PopScene();
}

} // namespace fk
