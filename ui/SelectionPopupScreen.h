#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
class ToggleGroup;
} // namespace engine::ui

namespace fk {

// One row of the selection list: a toggle of the list's group with a title and
// an optional icon. On, the background and the title take selectedColor; off,
// the title is black and the background gray.
class SelectionItemView : public engine::Component {
public:
  // Joins the group, shows the title and the icon (hidden without a sprite),
  // switches the toggle by isOn and names the row's first child (the toggle) `id`.
  void Init(engine::ui::ToggleGroup* group, const std::string& id, const std::string& languageName, bool isOn,
            const std::string& sprite);

  engine::Ref<engine::ui::Image> toggleBG;
  engine::Ref<engine::ui::Toggle> toggle;
  engine::Ref<engine::ui::Text> txtTitle;
  engine::Ref<engine::ui::Image> imgIcon;
  engine::Color selectedColor{0.98f, 0.55f, 0.2f, 1};

  // Shows the toggle's state from now on, on every change (the row's template calls it once).
  void WatchToggle();

private:
  void ShowState(bool on);
};

// A modal list of choices that answers the chosen row's id. A row press
// answers at once; OK answers the row that is on (nothing when none is);
// Cancel answers only the cancel handler. Every answer closes the list.
class SelectionPopupScreen : public Screen<SelectionPopupScreen> {
public:
  struct SelectionItem {
    std::string ID;
    std::string title;
    std::string icon; // a sprite name; empty: none
  };

  // Replaces the rows with the items' (the one at selectedItem on) and the
  // handlers with the given ones, and opens over the top screen.
  void Display(const std::string& title, const std::vector<SelectionItem>& itemsList, int selectedItem,
               std::function<void(const std::string&)> onSelection, std::function<void()> onCancel);
  // Plain texts: each row's id is its position from 0, in decimal, with no icon.
  void Display(const std::string& title, const std::vector<std::string>& itemsList, int selectedItem,
               std::function<void(const std::string&)> onSelection, std::function<void()> onCancel);

  void OnOkClickEvent();
  void OnCancelClickEvent();

  engine::Ref<engine::ui::Text> titleTxt;
  engine::Ref<engine::ui::ToggleGroup> toggleGroup;
  engine::Ref<engine::Object> contentParent;
  Utils::ObjectTemplate itemTemplate;
  std::function<void(const std::string&)> OnItemSelected;
  std::function<void()> OnCancel;

protected:
  void OnCreated() override;
};

} // namespace fk
