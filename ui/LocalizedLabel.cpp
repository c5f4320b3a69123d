/*
 * Text reaches the widget by two routes: the localization manager's initialized event, subscribed
 * to at creation, and enabling, once a dictionary is loaded. Both end in SetTextFromKey, which
 * builds the string from the single key or from the template that creation cut out of the designed
 * text.
 */
#include "ui/LocalizedLabel.h"

#include <string_view>
#include <vector>

#include "core/LocalizationManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/ui/Text.h"

namespace fk {

namespace {

constexpr std::string_view kTemplateMarker = "!!";
constexpr std::string_view kKeyMarker = "$$";

// Every piece between markers, empty ones included.
std::vector<std::string> SplitAtMarkers(const std::string& text) {
  // Literals land at even indexes and keys at odd ones: "Hi $$HELLO$$!" gives "Hi ", "HELLO", "!".
  // Keeping empty pieces preserves that order, so "$$HELLO$$" gives "", "HELLO", "".
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at = text.find(kKeyMarker); at != std::string::npos; at = text.find(kKeyMarker, from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + kKeyMarker.size();
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

} // namespace

void LocalizedLabel::OnCreated() {
  engine::ui::Text* label = GetObject().GetComponent<engine::ui::Text>();
  if (isTextMesh) {
    textMeshComponent = label;
  } else {
    textComponent = label;
    // The template must be copied before the first SetTextFromKey, which overwrites the designed
    // text.
    if (label && label->text.starts_with(kTemplateMarker)) {
      stringParseTranslation = true;
      stringParseText = label->text.substr(kTemplateMarker.size());
    }
  }
  // Every label that exists is refreshed by a load, enabled or not.
  listener_ = LocalizationManager::Instance().OnLocalizationInitialized.Add(*this, [this] { SetTextFromKey(); });
}

void LocalizedLabel::OnEnable() {
  // Before a dictionary is loaded the designed text stays, and the event fills the label later.
  if (LocalizationManager::IsInstanceNotNull() && LocalizationManager::Instance().IsDictionaryLoaded())
    SetTextFromKey();
}

void LocalizedLabel::OnDestroy() {
  if (LocalizationManager::IsInstanceNotNull())
    LocalizationManager::Instance().OnLocalizationInitialized.Remove(listener_);
}

void LocalizedLabel::SetTextFromKey() {
  LocalizationManager& texts = LocalizationManager::Instance();
  std::string text;
  if (stringParseTranslation) {
    std::vector<std::string> pieces = SplitAtMarkers(stringParseText);
    for (std::size_t i = 0; i < pieces.size(); ++i)
      text += i % 2 == 0 ? pieces[i] : texts.GetValueForKey(pieces[i], false);
  } else if (localizedKey.empty()) {
    engine::Log::Warning("Localization key for gameobject: " + GetObject().Name() + " is missing (" +
                         GetObject().Path() + ")");
    // The widget keeps the text it had.
    return;
  } else {
    text = texts.GetValueForKey(localizedKey, false);
    // Capitalizing applies to single keys only; template pieces are joined as they come.
    if (shouldCapitalize) text = engine::ToUpper(text);
  }

  engine::Ref<engine::ui::Text>& target = isTextMesh ? textMeshComponent : textComponent;
  // An empty reference is looked up again here; if there is still no widget, the text is dropped.
  if (!target) target = GetObject().GetComponent<engine::ui::Text>();
  if (engine::ui::Text* label = target.Get()) label->text = std::move(text);
}

} // namespace fk
