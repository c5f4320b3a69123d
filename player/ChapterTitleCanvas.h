#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The chapter title and loading screen: every chapter start goes through it. Its panels, cover picture and the
// hand-over to the play screens come with the play screens; for now it starts the chapter it is opened for and
// raises OnChapterReady when the first step can be played.
class ChapterTitleCanvas : public Screen<ChapterTitleCanvas> {
public:
  // Raised when the chapter started here is ready; the play screens take over from there.
  static inline engine::Event<> OnChapterReady;

  // [0] the story id, [1] the title shown, [2] the chapter id (empty: 0), [3] not read, [4] the option (empty: "").
  void OnScreenInit(const std::vector<std::string>& parameters) override;
  void OnScreenClose() override;
};

} // namespace fk
