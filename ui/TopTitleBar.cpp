/*
 * Builds a title bar in code: a background panel, a back arrow and a title, all children of the
 * bar's object. OnCreated lays them out and keeps references to the panel and the text; Start
 * later fills the text from the localization key. A click on the arrow plays the button sound and
 * pops the top scene from the back stack.
 */
#include "ui/TopTitleBar.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BackStackManager.h"

namespace fk {

namespace {
using engine::ui::RectTransform;
constexpr float kBarHeight = 150;
} // namespace

TopTitleBar& TopTitleBar::Create(engine::Scene& scene, engine::Object* parent, std::string localizeKey) {
  auto& bar = scene.CreateObject("TopTitleBar", parent).AddComponent<TopTitleBar>();
  // The key is assigned after AddComponent has returned; Start is the method that reads it.
  bar.localizeKey = std::move(localizeKey);
  return bar;
}

void TopTitleBar::OnCreated() {
  engine::Object& object = GetObject();
  engine::Scene& scene = GetScene();
  RectTransform& rect = RectTransform::Of(object);
  // Anchors and pivot at the top edge stretch the bar over the parent's width and let it hang
  // kBarHeight down.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, kBarHeight};

  engine::Object& panel = scene.CreateObject("BackPanel", &object);
  RectTransform& panelRect = RectTransform::Of(panel);
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 1};
  panelRect.sizeDelta = {0, 0};
  panel.AddComponent<engine::ui::Image>().sprite = "title_bar_background";
  backPanel = &panel;

  engine::Object& arrow = scene.CreateObject("BackArrow", &object);
  RectTransform& arrowRect = RectTransform::Of(arrow);
  arrowRect.anchorMin = arrowRect.anchorMax = {0, 0.5f};
  arrowRect.pivot = {0, 0.5f};
  // The pivot is on the arrow's left edge, so it spans 20 to 140 from the bar's left side.
  arrowRect.anchoredPosition = {20, 0};
  arrowRect.sizeDelta = {120, 120};
  arrow.AddComponent<engine::ui::Image>().sprite = "back_arrow";
  arrow.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnArrowClicked(); });

  engine::Object& title = scene.CreateObject("Title", &object);
  RectTransform& titleRect = RectTransform::Of(title);
  titleRect.anchorMin = {0, 0};
  titleRect.anchorMax = {1, 1};
  // Taking off 320 leaves 160 on each side, 20 more than the arrow's right end at 140.
  titleRect.sizeDelta = {-320, 0}; // clear of the arrow on both sides
  auto& text = title.AddComponent<engine::ui::Text>();
  text.fontSize = 40;
  text.bold = true;
  text.raycastTarget = false;
  label = &text;
}

void TopTitleBar::Start() {
  // The reference is checked as well as the key, so a bar without a label is left alone.
  if (engine::ui::Text* text = label.Get(); text && !localizeKey.empty())
    text->text = LocalizationManager::Instance().GetValueForKey(localizeKey, false);
}

void TopTitleBar::OnArrowClicked() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopScene();
}

} // namespace fk
