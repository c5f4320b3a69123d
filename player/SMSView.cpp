/*
 * Puts a message into the bubble's label, if one is set.
 */
#include "player/SMSView.h"

#include "engine/ui/Text.h"

namespace fk {

void SMSView::SetText(const std::string& value) {
  if (text) text->text = value;
}

} // namespace fk
