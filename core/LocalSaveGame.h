#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace fk {

// The local copy of the player's last story progress: one line of JSON (the
// progress body and a line break) in "res2/localsavegame" under the app data
// folder, written after every answer and removed when a clean save reply
// confirms the body it holds.
// A copy still there at the next sign-in is pushed to the server. Nothing here
// reports a failure.
class LocalSaveGame {
public:
  static constexpr const char* SAVEGAME_PATH = "res2/localsavegame";

  virtual ~LocalSaveGame() = default;

  static std::filesystem::path FilePath();

  // Replaces the file with the progress body that `writeBody` gives (the story
  // engine writes it from the position; it is not asked while the save is
  // switched off); a body that cannot be built or written removes the file.
  void SaveLocalSaveGame(const std::function<std::string()>& writeBody);
  static void RemoveLocalSaveGame();
  // Removes the file only while it still holds this body: a save written after
  // the body was sent is newer than what the server took.
  static void RemoveLocalSaveGameIfHolds(const std::string& body);
  // Sends the saved body, if any, as a save of its first chapter; the file goes
  // once the server has taken it without errors. Nothing waits for the reply.
  void ReadLocalSaveGameAndPushToServer();

protected:
  // The configuration switch "gamePlay-localSaveGame".
  virtual bool IsEnabled() const;
};

} // namespace fk
