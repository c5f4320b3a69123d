#pragma once

#include "core/records/AppDataRecords.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// A server-described refill button: its label, and either the video look (no price: "WATCH_AN_AD", no cost icon,
// no shadow, still) or the price look (the amount beside the cost icon, the shadow behind, an endless pulse).
class CustomButton : public engine::Component {
public:
  engine::Ref<engine::ui::Text> txtLabel;
  engine::Ref<engine::Object> costIcon;
  engine::Ref<engine::ui::Text> txtCost;
  engine::Ref<engine::ui::Image> shadowImage;
  float duration = 1.25f;

  void Customize(const AppData::Action& action);

  // A button's layout on `object`: the shadow behind, the label above the cost line.
  static CustomButton& Build(engine::Scene& scene, engine::Object& object);

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;
};

} // namespace fk
