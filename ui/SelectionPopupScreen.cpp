/*
 * Builds a modal list of toggle rows and reports the chosen row's id through a handler. OnCreated
 * makes the panel once; each Display call then replaces the rows and handlers and pushes the
 * screen as a modal. The id travels as the name of a row's toggle object: Init writes it there and
 * OnOkClickEvent reads it back from the group's active toggle. Row clicks and the OK button share
 * that method, and both ways of closing pop the modal.
 */
#include "ui/SelectionPopupScreen.h"

#include <cstddef>
#include <utility>

#include "core/AudioManager.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {

// Serves both as the row's height and as the step between rows, so the rows touch without
// overlapping.
constexpr float kRowHeight = 140;
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kGray{0.5f, 0.5f, 0.5f, 1};

// A row: its background, then the toggle over the whole row (which takes the
// clicks, with the row's click trigger after it), the title and the icon.
engine::Object& MakeRow(engine::Scene& scene, engine::Object* parent) {
  engine::Object& row = scene.CreateObject("SelectionItem", parent);
  engine::ui::RectTransform::Of(row).sizeDelta = {860, kRowHeight};
  auto& view = row.AddComponent<SelectionItemView>();
  view.toggleBG = &row.AddComponent<engine::ui::Image>();
  view.toggleBG->raycastTarget = false;

  // The toggle must be created before the title and icon: Init and Display find it as the row's
  // first child.
  engine::Object& toggleObject = popup::Fill(scene, row, "Toggle");
  auto& hit = toggleObject.AddComponent<engine::ui::Image>();
  // Fully transparent: it is there to receive presses for the toggle, while the background and
  // icon have theirs switched off.
  hit.color = {1, 1, 1, 0};
  view.toggle = &toggleObject.AddComponent<engine::ui::Toggle>();
  toggleObject.AddComponent<engine::ui::EventTrigger>();
  view.WatchToggle();

  engine::Object& title = popup::Fill(scene, row, "Title");
  view.txtTitle = &popup::AddLabel(title, 44);
  engine::Object& icon = popup::Place(scene, row, "Icon", {0, 0.5f}, {0, 0.5f}, {100, 100}, {80, 0});
  view.imgIcon = &icon.AddComponent<engine::ui::Image>();
  view.imgIcon->raycastTarget = false;
  return row;
}

} // namespace

// Each call adds another handler, hence one call per row.
void SelectionItemView::WatchToggle() {
  if (toggle) toggle->onValueChanged.Add(*this, [this](bool on) { ShowState(on); });
}

void SelectionItemView::Init(engine::ui::ToggleGroup* group, const std::string& id, const std::string& languageName,
                             bool isOn, const std::string& sprite) {
  if (toggle) {
    // The group is joined before the toggle is switched, so the group already knows the row when
    // it turns on.
    toggle->SetGroup(group);
  }
  if (txtTitle) txtTitle->text = languageName;
  if (imgIcon) {
    imgIcon->GetObject().SetActive(!sprite.empty());
    imgIcon->sprite = sprite;
  }
  if (toggle) {
    toggle->SetIsOn(isOn);
    // Called directly because setting a toggle to the value it already has need not raise a
    // change. It shows the toggle's own state rather than isOn.
    ShowState(toggle->IsOn());
  }
  if (engine::Object* first = GetObject().Child(0)) first->SetName(id);
}

void SelectionItemView::ShowState(bool on) {
  if (toggleBG) toggleBG->color = on ? selectedColor : kGray;
  if (txtTitle) txtTitle->color = on ? selectedColor : kBlack;
}

void SelectionPopupScreen::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& panel = popup::AddPanel(scene, GetObject(), {940, 1400});
  engine::Object& title = popup::Place(scene, panel, "Title", {0, 1}, {1, 1}, {0, 140}, {0, -90});
  titleTxt = &popup::AddLabel(title, 52);
  // Stretched over the 940 by 1400 panel and reduced by 80 and 420, the content is 860 by 980:
  // exactly a row's width and seven rows high.
  engine::Object& content = popup::Place(scene, panel, "Content", {0, 0}, {1, 1}, {-80, -420}, {0, 30});
  toggleGroup = &content.AddComponent<engine::ui::ToggleGroup>();
  contentParent = &content;
  popup::AddCaptionButton(scene, panel, "CancelButton", "Cancel", {-170, 60}, [this] { OnCancelClickEvent(); });
  popup::AddCaptionButton(scene, panel, "OkButton", "OK", {170, 60}, [this] { OnOkClickEvent(); });
  itemTemplate = MakeRow;
}

void SelectionPopupScreen::Display(const std::string& title, const std::vector<SelectionItem>& itemsList,
                                   int selectedItem, std::function<void(const std::string&)> onSelection,
                                   std::function<void()> onCancel) {
  // Without the content object nothing changes: the old handlers stay and no modal opens.
  if (!contentParent) return;
  Utils::RemoveAllChildren(*contentParent.Get());
  OnItemSelected = std::move(onSelection);
  OnCancel = std::move(onCancel);
  if (titleTxt) titleTxt->text = title;
  for (std::size_t a = 0; a < itemsList.size(); ++a) {
    const SelectionItem& item = itemsList[a];
    engine::Object& row = Utils::Instantiate(itemTemplate, contentParent.Get(), -1);
    // Listed top down, one row under the other.
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(row);
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
    // The new row is already counted, so the first gets 0 and the third -140 * 2 = -280. This
    // needs the old rows to be gone from the count beforehand.
    rect.anchoredPosition = {0, -kRowHeight * static_cast<float>(contentParent->ChildCount() - 1)};
    // An index outside the list, such as -1, matches no row, so none is asked to be on.
    if (auto* view = row.GetComponent<SelectionItemView>())
      view->Init(toggleGroup.Get(), item.ID, item.title, static_cast<int>(a) == selectedItem, item.icon);
    engine::Object* toggleObject = row.Child(0);
    if (auto* trigger = toggleObject ? toggleObject->GetComponent<engine::ui::EventTrigger>() : nullptr) {
      // Clearing first leaves this click as the trigger's only entry. OnOkClickEvent reads the
      // group, so the toggle has to switch before the trigger runs.
      trigger->triggers.clear();
      trigger->AddPointerClick([this] { OnOkClickEvent(); });
    }
  }
  BackStackManager::Instance().PushModal(this, {});
}

void SelectionPopupScreen::Display(const std::string& title, const std::vector<std::string>& itemsList,
                                   int selectedItem, std::function<void(const std::string&)> onSelection,
                                   std::function<void()> onCancel) {
  std::vector<SelectionItem> items;
  items.reserve(itemsList.size());
  // {"Red", "Blue"} gives ids "0" and "1", so the handler can turn the id back into an index.
  for (std::size_t i = 0; i < itemsList.size(); ++i) items.push_back({std::to_string(i), itemsList[i], {}});
  Display(title, items, selectedItem, std::move(onSelection), std::move(onCancel));
}

void SelectionPopupScreen::OnOkClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (toggleGroup && toggleGroup->AnyTogglesOn()) {
    // A copy of the name, so the id stays valid even if the handler replaces the rows. The handler
    // runs before the list is closed.
    std::string id = toggleGroup->ActiveToggles().front()->GetObject().Name();
    if (OnItemSelected) OnItemSelected(id);
  }
  BackStackManager::Instance().PopModal(false);
}

// Leaves the selection handler uncalled, even when a row is on.
void SelectionPopupScreen::OnCancelClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (OnCancel) OnCancel();
  BackStackManager::Instance().PopModal(false);
}

} // namespace fk
