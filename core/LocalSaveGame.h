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
// The file is written and removed by a thread of its own, one operation at a
// time in the order they were asked, so that a frame never waits for the disk;
// the path is taken when the operation is asked.
class LocalSaveGame {
public:
  static constexpr const char* SAVEGAME_PATH = "res2/localsavegame";

  // What was asked through it, and everything before, is on disk once it goes.
  virtual ~LocalSaveGame();

  static std::filesystem::path FilePath();

  // Replaces the file with the progress body that `writeBody` gives (the story
  // engine writes it from the position; it is not asked while the save is
  // switched off); a body that cannot be built or written removes the file.
  void SaveLocalSaveGame(const std::function<std::string()>& writeBody);
  static void RemoveLocalSaveGame();
  // Removes the file only if it holds this body once the operations asked
  // before are done: a save written after the body was sent is newer than what
  // the server took.
  static void RemoveLocalSaveGameIfHolds(const std::string& body);
  // Sends the saved body, if any, as a save of its first chapter; the file goes
  // once the server has taken it without errors. Nothing waits for the reply.
  // The file is read once every operation asked before is done.
  void ReadLocalSaveGameAndPushToServer();

  // Waits until every operation asked so far is done: for a read of the file,
  // and before the program ends.
  static void Flush();

  // While one is alive the writer starts no further operation, so that a test
  // sees what the caller sees before the disk is written. Nothing may wait for
  // the file meanwhile (Flush, a read): it would wait for ever.
  class WriterHold {
  public:
    WriterHold();
    ~WriterHold();
    WriterHold(const WriterHold&) = delete;
    WriterHold& operator=(const WriterHold&) = delete;
  };

protected:
  // The configuration switch "gamePlay-localSaveGame".
  virtual bool IsEnabled() const;
};

} // namespace fk
