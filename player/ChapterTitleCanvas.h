#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

class ChapterTitleScreen;

// The chapter title and loading screen: every chapter start goes through it. It shows its title panel
// (ChapterTitleScreen), which starts the chapter it is opened for and hands it to the play host. The latest screen
// created holds the instance.
class ChapterTitleCanvas : public Screen<ChapterTitleCanvas, engine::SingletonRule::LatestWins> {
public:
  // Shows or hides the title panel with the screen.
  void EnableDisableObject(bool b) override;
  // [0] the story, match or event id, [1] the title shown, [2] the chapter id (empty: 0), [3] not read,
  // [4] the option: "MATCH", "EVENT", empty or a restart option.
  void OnScreenInit(const std::vector<std::string>& parameters) override;
  void OnScreenClose() override;
  // Openers call it before they navigate: both story title texts and the cover (an empty URL: black). The game id
  // and the chapter title are not used.
  void PreloadCoverImage(const std::string& url, int gameId, const std::string& storyTitle,
                         const std::string& chapterTitle);

  engine::Ref<ChapterTitleScreen> titleScreen;

protected:
  void OnCreated() override;
};

} // namespace fk
