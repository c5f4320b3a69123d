#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Text;
}

namespace fk::TypeWriter {

// Prints a text into a label one UTF-16 unit after the other, so that a whole
// text takes `speed` seconds whatever its length. Off for the whole app unless
// "gamePlay-textTyperEnabled" is true: the component then disables itself at
// its first frame and stays unready, and the screens set their texts at once.
class TextTypewriterEffect : public engine::Component {
public:
  // Set by the layout; else the Text of its own object.
  engine::Ref<engine::ui::Text> textComponent;
  float speed = 0.5f;            // seconds for a whole text
  float interval = 0;            // seconds per unit of the current text
  std::string t2;                // the whole text being printed
  std::optional<std::string> t1; // what is shown so far; none before the first unit
  int n = -1;                    // the last unit shown; -1 before the first
  bool isInit = false;           // the setting is on and a label was found

  // The whole text is shown: after its last unit's interval, or at Skip.
  engine::Event<> PrintCompleted;

  // Stops a print in progress (without PrintCompleted) and prints `str`; before
  // the component is ready the print waits for it frame by frame.
  void TypeText(const std::string& str);
  // Shows the whole text at once and raises PrintCompleted; nothing when unready.
  void Skip();
  // Seconds the current text takes: `speed`.
  float GetTimeToPrint() const;
  bool IsReady() const { return isInit; }

protected:
  void Start() override;
  void OnDisable() override;

private:
  static engine::Routine SetText(TextTypewriterEffect* self);
  // Shows unit `n`: a character outside the BMP appears whole at its second unit.
  void ShowUnit();
  void StopPrint();

  bool halfShown_ = false; // the first unit of a surrogate pair is counted but not shown
};

} // namespace fk::TypeWriter
