// "gameDataLocal.dat" as the store reads it at start-up: the file's bytes, then the binary stream reader. A stream
// that reads is written back by the store's own writer, and that text reads as the same store.
#include <cstdint>
#include <cstdlib>

#include "FuzzEnv.h"
#include "core/GameDataLocal.h"
#include "core/GameDataLocalFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Env env;
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::Env::WriteFile(fk::GameDataLocal::FilePath(), bytes);
  fk::GameDataLocal store;
  store.Init();
  const auto read = fk::GameDataLocalFile::Read(bytes);
  if (!read) {
    if (!store.data.gameResourcesInfo.empty()) std::abort(); // an unreadable file leaves the store empty
    return 0;
  }
  if (store.data != *read) std::abort();
  const std::string written = fk::GameDataLocalFile::Write(*read);
  const auto again = fk::GameDataLocalFile::Read(written);
  if (!again || *again != *read) std::abort();
  return 0;
}
