#include "app/StoryDriver.h"

#include <string>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "player/StepTranscript.h"
#include "story/GameDataWrapper.h"

namespace fk {

void StoryDriver::Update() {
  if (!storyId_ || started_) return;
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->IsAuthTokenOK()) return;
  started_ = true;

  GameDataWrapper& story = GameDataWrapper::Instance();
  engine::Log::Info("story: starting story " + std::to_string(*storyId_));
  story.SetGameID(*storyId_, "");
  story.StartChapter(
      0,
      [](const ChapterInitInfo& info, int price) {
        engine::Log::Info("story: chapter " + std::to_string(info.chapterId) + " \"" + info.chapterSlug + "\" of \"" +
                          info.gameTitle + "\" (story " + std::to_string(info.gameId) + "), price " +
                          std::to_string(price));
      },
      [&story] {
        engine::Log::Info("story: ready, mode \"" + story.GetGameMode() + "\"");
        const GamePlayScreenState& first = story.GetInitialGamePlayScreenState();
        engine::Log::Info("story: step " + DescribeStep(story.GetGameWrapperState(), first));
        engine::Log::Info("story: view model " + first.ToJson());
      },
      [](const std::string&, int done, int total) {
        engine::Log::Info("story: files " + std::to_string(done) + "/" + std::to_string(total));
      },
      [](int code) { engine::Log::Info("story: the chapter cannot be played (" + std::to_string(code) + ")"); }, true,
      false);
}

} // namespace fk
