#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

// Sets its object's height to the preferred height of its content: what an
// enabled VerticalLayoutGroup on the same object takes (padding, spacing and
// its active children), else an enabled Text's height at the object's width
// (wrapped when it wraps); with neither the height is left alone. An object
// with a fitter has its height decided by the fitter only: its group's
// controlHeight no longer applies, and a disabled fitter leaves the height as
// it is. Laid out by the frame's layout pass (see LayoutRebuilder).
class ContentSizeFitter : public LayoutController {
public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode verticalFit = FitMode::Unconstrained;

  bool LayoutChanged() const override;

protected:
  std::unique_ptr<Component> Clone() const override;

private:
  friend class LayoutRebuilder;

  // What a text was last measured from.
  struct Measured {
    std::string text;
    int fontSize = 0;
    bool bold = false, italic = false, rich = false, wrap = false;
    float width = 0;
    float height = 0;
    bool valid = false;
  };

  // Sets the height for the mode, when the content gives one.
  void Fit();
  // The content's height, the text measured again only when it changed; negative: no content.
  float PreferredHeight();
  bool TextChanged() const;

  Measured measured_;
  bool fitted_ = false;
  FitMode fittedMode_ = FitMode::Unconstrained;
  float fittedHeight_ = 0; // the height read back after fitting
};

} // namespace engine::ui
