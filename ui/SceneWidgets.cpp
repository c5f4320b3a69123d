#include "ui/SceneWidgets.h"

#include "core/Config.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/RefRemap.h"
#include "engine/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace fk {

namespace {

const engine::Color kWhite{1, 1, 1, 1};

} // namespace

void ToggleUI::RemapRefs(const engine::RefRemap& remap) {
  toggleBG = remap(toggleBG);
  onObject = remap(onObject);
  offObject = remap(offObject);
}

void ToggleUI::Listen() {
  if (listening_) return;
  auto* toggle = GetObject().GetComponent<engine::ui::Toggle>();
  if (!toggle) return;
  listening_ = true;
  toggle->onValueChanged.Add(*this, [this](bool isOn) { UpdateToggleUI(isOn); });
}

void ToggleUI::Start() {
  Listen();
  if (auto* toggle = GetObject().GetComponent<engine::ui::Toggle>()) UpdateToggleUI(toggle->IsOn());
}

void ToggleUI::UpdateToggleUI(bool isOn) {
  if (engine::Object* on = onObject.Get()) on->SetActive(isOn);
  if (engine::Object* off = offObject.Get()) off->SetActive(!isOn);
  if (engine::ui::Image* background = toggleBG.Get()) background->color = isOn ? selectedColor : kWhite;
}

void ToUpper::Update() {
  auto* text = GetObject().GetComponent<engine::ui::Text>();
  if (!text || text->text == written_) return;
  text->text = engine::ToUpper(text->text);
  written_ = text->text;
}

void AppVersion::Start() {
  if (auto* text = GetObject().GetComponent<engine::ui::Text>())
    text->text = "App Version : " + engine::App::Get().GetDevice().AppVersion();
}

void FontSizeFromConfig::Start() {
  if (auto* text = GetObject().GetComponent<engine::ui::Text>()) text->fontSize = Config::GetInt(key);
}

void ColorAddFromConfig::Start() {
  const engine::Color color = Utils::GetColor("#" + Config::GetString(key));
  if (currentType == AssetType::text) {
    if (auto* text = GetObject().GetComponent<engine::ui::Text>()) text->color = color;
  } else if (currentType == AssetType::image) {
    if (auto* image = GetObject().GetComponent<engine::ui::Image>()) image->color = color;
  }
}

} // namespace fk
