/*
 * Writes the stored player id into the text on its own object once, when the component starts.
 */
#include "social/UserID.h"

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"

namespace fk {

void UserID::Start() {
  if (auto* label = GetObject().GetComponent<engine::ui::Text>())
    label->text = "User ID : " + engine::App::Get().GetPrefs().GetString(USER_ID, "");
}

} // namespace fk
