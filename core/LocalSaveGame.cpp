#include "core/LocalSaveGame.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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
std::optional<std::string> ReadLine(const std::filesystem::path& path) {
  const auto length = engine::fs::Length(path);
  if (!length || *length > kMaxFileBytes) return std::nullopt;
  auto text = engine::fs::ReadFile(path);
  if (!text) return std::nullopt;
  if (const auto end = text->find('\n'); end != std::string::npos) text->resize(end);
  return text;
}

// Runs the file operations on a thread of its own, one at a time in the order they were asked. That thread touches
// the file system only: paths come computed by the caller (the app's folders are the main thread's), and the lines
// the file operations would log are handed back for the main thread to log (the log's lines carry its frame).
class Writer {
public:
  enum class Kind { Write, Remove, RemoveIfHolds };
  struct Operation {
    Kind kind;
    std::filesystem::path path;
    std::string text; // the line to write, or the body the file must hold to be removed
  };

  static Writer& Get() {
    static Writer writer;
    return writer;
  }

  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // At exit: the operations still waiting are done first.
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Ask(Operation operation) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Work(); });
      } catch (const std::system_error&) {
        // No thread to be had: the operation is done here, as it is on the thread.
        lock.unlock();
        Run(operation);
        return;
      }
    }
    // Only the newest line matters: a write still waiting gives way to the next one, never across a removal.
    if (operation.kind == Kind::Write && !queue_.empty() && queue_.back().kind == Kind::Write &&
        queue_.back().path == operation.path)
      queue_.back() = std::move(operation);
    else
      queue_.push_back(std::move(operation));
    lock.unlock();
    wake_.notify_all();
  }

  void Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  void Hold(int change) {
    {
      std::lock_guard lock(mutex_);
      holds_ += change;
    }
    wake_.notify_all();
  }

  std::vector<engine::fs::HeldFailures::Line> TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
  }

private:
  void Work() {
    engine::fs::HeldFailures held;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && holds_ == 0); });
      if (queue_.empty()) return; // stopping, and nothing is left
      const Operation operation = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      Run(operation);
      auto lines = held.Take();
      lock.lock();
      busy_ = false;
      for (auto& line : lines) failures_.push_back(std::move(line));
      if (queue_.empty()) idle_.notify_all();
    }
  }

  static void Run(const Operation& operation) {
    try {
      switch (operation.kind) {
      case Kind::Write:
        // No stale line may be pushed later in place of the one that failed.
        if (!engine::fs::WriteFileAtomic(operation.path, operation.text)) engine::fs::DeleteFile(operation.path);
        break;
      case Kind::Remove:
        engine::fs::DeleteFile(operation.path);
        break;
      case Kind::RemoveIfHolds:
        if (ReadLine(operation.path) == operation.text) engine::fs::DeleteFile(operation.path);
        break;
      }
    } catch (...) {
      // Only an allocation can fail here; the file is left as it is.
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_; // an operation asked, a hold ended, or the end
  std::condition_variable idle_; // nothing left to do
  std::deque<Operation> queue_;
  bool busy_ = false; // an operation taken from the queue is under way
  bool stopping_ = false;
  int holds_ = 0;
  std::vector<engine::fs::HeldFailures::Line> failures_;
  std::thread thread_;
};

// The lines the writer's file operations gave, into the log from the main thread.
void LogWriterFailures() {
  for (const auto& line : Writer::Get().TakeFailures()) engine::Log::Write(line.level, line.text);
}

void AskWriter(Writer::Kind kind, std::string text = {}) {
  LogWriterFailures();
  Writer::Get().Ask({kind, LocalSaveGame::FilePath(), std::move(text)});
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

LocalSaveGame::~LocalSaveGame() { Flush(); }

bool LocalSaveGame::IsEnabled() const { return Config::GetBool("gamePlay-localSaveGame"); }

void LocalSaveGame::Flush() {
  Writer::Get().Flush();
  LogWriterFailures();
}

LocalSaveGame::WriterHold::WriterHold() { Writer::Get().Hold(1); }
LocalSaveGame::WriterHold::~WriterHold() { Writer::Get().Hold(-1); }

void LocalSaveGame::RemoveLocalSaveGame() { AskWriter(Writer::Kind::Remove); }

void LocalSaveGame::RemoveLocalSaveGameIfHolds(const std::string& body) {
  AskWriter(Writer::Kind::RemoveIfHolds, body);
}

void LocalSaveGame::SaveLocalSaveGame(const std::function<std::string()>& writeBody) {
  if (!IsEnabled()) return;
  try {
    AskWriter(Writer::Kind::Write, writeBody() + "\n");
    return;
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
  Flush();
  std::string line;
  SavedPosition body;
  try {
    auto read = ReadLine(FilePath());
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
