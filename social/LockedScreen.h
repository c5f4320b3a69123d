#pragma once

#include <string>

#include "engine/Component.h"

namespace fk {

// The locked-content panel of the community screen: a background picture, a
// heading and a description.
class LockedScreen : public engine::Component {
public:
  // Sets the texts; the background picture is fetched through the download
  // cache once it exists, until then the background stays as it is.
  void Init(const std::string& bg, const std::string& heading, const std::string& description);

  std::string headingText;
  std::string descriptionText;
};

} // namespace fk
