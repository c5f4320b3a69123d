#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace fk {

// Fills the label on its object from a text key, or from a template of literal
// text and keys, and refills it after every dictionary load. A template is a
// designed text that starts with "!!"; inside it, "$$" markers enclose keys:
// "!!Hi $$HELLO$$!" shows "Hi " + the text of HELLO + "!".
class LocalizedLabel : public engine::Component {
public:
  // The scene settings come with the component: set-up reads them when it is created.
  explicit LocalizedLabel(std::string localizedKey = {}, bool shouldCapitalize = true, bool isTextMesh = false)
      : localizedKey(std::move(localizedKey)), shouldCapitalize(shouldCapitalize), isTextMesh(isTextMesh) {}

  std::string localizedKey;
  bool shouldCapitalize = true;
  // The label is the rich-text one; rich-text labels are never templates.
  bool isTextMesh = false;
  engine::Ref<engine::ui::Text> textComponent;
  engine::Ref<engine::ui::Text> textMeshComponent;
  bool stringParseTranslation = false;
  std::string stringParseText; // the template without its "!!"

  void SetTextFromKey();

protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDestroy() override;

private:
  engine::ListenerId listener_ = 0;
};

} // namespace fk
