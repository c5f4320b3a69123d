#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
}

namespace fk {

// Holds a package picture on its object's image only while the object is
// enabled: enabling shows the picture, disabling lets it go and unloads it.
class ImageSpriteDynamicLoader : public engine::Component {
public:
  explicit ImageSpriteDynamicLoader(std::string resourceName = {}) : ResourceName(std::move(resourceName)) {}

  // The picture's path among the package's pictures.
  std::string ResourceName;
  // The image on the same object, found when first needed.
  engine::Ref<engine::ui::Image> image;

protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  engine::ui::Image* Target();
  void Release();
};

} // namespace fk
