#include "core/LocalSaveGame.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/BaseRootObject.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/fs/Files.h"
#include "engine/json/Json.h"

namespace fk {

namespace {

// One progress body is a few kilobytes; a far larger file is not a save.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

// The first line of the file; none when it is missing, too large or unreadable.
std::optional<std::string> ReadLine() {
  const auto path = LocalSaveGame::FilePath();
  const auto length = engine::fs::Length(path);
  if (!length || *length > kMaxFileBytes) return std::nullopt;
  auto text = engine::fs::ReadFile(path);
  if (!text) return std::nullopt;
  if (const auto end = text->find('\n'); end != std::string::npos) text->resize(end);
  return text;
}

// What a push needs of the saved progress body: the story and its first chapter.
struct SavedPosition {
  struct Chapter {
    int chapter_id = 0;
    template <class V> void Fields(V& v) { v("chapter_id", chapter_id); }
  };
  struct Data {
    int game_id = 0;
    std::vector<Chapter> chapters;
    template <class V> void Fields(V& v) {
      v("game_id", game_id);
      v("chapters", chapters);
    }
  };
  Data data;
  template <class V> void Fields(V& v) { v("data", data); }
};

// The body holds the player's typed name among the variables, a reply the player's record: lines tell sizes only.
std::string Describe(const std::string& text) { return "<" + std::to_string(text.size()) + " bytes>"; }

void OnPushReply(const std::string& sent, const std::string& reply, int status) {
  engine::Log::Info("@@@ LocalSaveGame ret=" + Describe(reply) + " status " + std::to_string(status));
  bool taken = false;
  try {
    taken = !GameManager::Response_HasErrors(engine::json::Read<BaseRootObject>(reply));
  } catch (const std::exception&) {
    taken = false;
  }
  if (!taken) {
    engine::Log::Warning("@@@ LocalSaveGame: the server did not take the local save; kept for the next push");
    return;
  }
  LocalSaveGame::RemoveLocalSaveGameIfHolds(sent);
}

} // namespace

std::filesystem::path LocalSaveGame::FilePath() { return engine::App::Get().DataDir() / SAVEGAME_PATH; }

bool LocalSaveGame::IsEnabled() const { return Config::GetBool("gamePlay-localSaveGame"); }

void LocalSaveGame::RemoveLocalSaveGame() { engine::fs::DeleteFile(FilePath()); }

void LocalSaveGame::RemoveLocalSaveGameIfHolds(const std::string& body) {
  if (ReadLine() == body) RemoveLocalSaveGame();
}

void LocalSaveGame::SaveLocalSaveGame(const std::function<std::string()>& writeBody) {
  if (!IsEnabled()) return;
  try {
    const std::string text = writeBody() + "\n";
    if (engine::fs::WriteFileAtomic(FilePath(), text)) return;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("@@@ LocalSaveGame: ") + e.what());
  }
  // No stale line may be pushed later in place of the one that failed.
  RemoveLocalSaveGame();
}

void LocalSaveGame::ReadLocalSaveGameAndPushToServer() {
  if (!IsEnabled()) {
    RemoveLocalSaveGame();
    return;
  }
  std::string line;
  SavedPosition body;
  try {
    auto read = ReadLine();
    if (!read) {
      RemoveLocalSaveGame();
      return;
    }
    line = std::move(*read);
    body = engine::json::Read<SavedPosition>(line);
  } catch (const std::exception&) {
    engine::Log::Warning("@@@ LocalSaveGame: the local save is not a progress body; removed");
    RemoveLocalSaveGame();
    return;
  }
  if (body.data.chapters.empty() || line.size() < 5) return;

  GameManager* root = GameManager::Instance();
  // Without a signed-in player the header would restart the login; the save waits for the next sign-in.
  if (!root || !root->gameData || !root->gameData->IsAuthTokenOK()) {
    engine::Log::Warning("@@@ LocalSaveGame: no signed-in player; the local save waits");
    return;
  }
  engine::Log::Info("@@@ LocalSaveGame data=" + Describe(line));
  try {
    CSRequestHelper request;
    request.Method = "POST";
    request.Uri = RestApi::PutAPI_PutUpdateGameData(body.data.game_id, body.data.chapters.front().chapter_id, 0);
    request.Headers = root->gameData->BuildAuthDict(false);
    request.BodyString = line;
    ClientServerManager::SendServerCallInOrder<std::string>(
        std::move(request), [line](const std::string& reply, int status) { OnPushReply(line, reply, status); },
        [] { engine::Log::Warning("@@@ LocalSaveGame: the push gave up; kept for the next push"); });
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("@@@ LocalSaveGame: ") + e.what());
    RemoveLocalSaveGame();
  }
}

} // namespace fk
