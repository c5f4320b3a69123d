#include "social/LockedScreen.h"

namespace fk {

void LockedScreen::Init(const std::string&, const std::string& heading, const std::string& description) {
  headingText = heading;
  descriptionText = description;
}

} // namespace fk
