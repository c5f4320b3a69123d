#pragma once

#include <string>

#include "engine/DateTime.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"

namespace fk {

// Shares a capture of the screen through the system share sheet. The first one
// keeps the instance and survives scene loads.
class ImageShareManager : public engine::SceneSingleton<ImageShareManager> {
public:
  // Captures the screen into the app data folder at the end of the frame, then
  // a second later offers the file with this title on the share sheet.
  void TakeScreenShot(std::string title);

  // "ss" + day-month-year-hour-minute-second (local time, two digits, the year four) + ".png".
  static std::string FileName(const engine::DateTime& when);

protected:
  void OnCreated() override;

private:
  engine::Routine ShareRoutine(std::string title);
};

} // namespace fk
