#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// The locked-content panel of the community screen: a background picture, a heading and a description.
class LockedScreen : public engine::Component {
public:
  engine::Ref<engine::ui::Image> background;
  engine::Ref<engine::ui::Text> heading;
  engine::Ref<engine::ui::Text> description;

  // The panel's layout on `object` (stretched over its parent).
  static LockedScreen& Build(engine::Scene& scene, engine::Object& object);

  // Sets the texts and fetches the background picture through the download cache; once it is there it becomes the
  // background, and a download that fails leaves the background as it is.
  void Init(const std::string& bg, const std::string& headingText, const std::string& descriptionText);

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;
  void OnDestroy() override;
};

} // namespace fk
