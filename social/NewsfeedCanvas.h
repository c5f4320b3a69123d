#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// The newsfeed screen: a shell that only shows and closes; it has no rows yet.
class NewsfeedCanvas : public Screen<NewsfeedCanvas> {
public:
  engine::Ref<engine::Object> rowTemplate;
  engine::Ref<engine::Object> newsfeedContainer;

  void BackClickEvent();
  void LoadNewsfeed() {}

protected:
  void OnCreated() override;
};

// A row of the newsfeed; nothing makes rows yet.
class NewsfeedItemView : public engine::Component {
public:
  struct InputParamsCallApi {
    std::string app_version;
    template <class V> void Fields(V& v) { v("app_version", app_version); }
  };

  engine::Ref<engine::ui::Image> senderImage;
  engine::Ref<engine::ui::Image> mediaImage;
  engine::Ref<engine::ui::Text> senderName;
  engine::Ref<engine::ui::Text> txtMessage;
  engine::Ref<engine::ui::Text> txtAction;
  engine::Ref<engine::ui::Button> btnAction;

  void OnActionButtonClicked();
  void LoadImage() {}
  void OpenScreen() {}
  void CallApi() {}
  void LoadVideo();
  void LoadYoutubeVideo();
};

} // namespace fk
