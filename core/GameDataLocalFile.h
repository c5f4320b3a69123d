#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameDataLocal.h"

namespace fk {

// The bytes of "gameDataLocal.dat": one GameDataLocalBody as a .NET binary
// serialization stream ([MS-NRBF]), the classes "Velmoria.GameDataLocalBody",
// "Velmoria.GameResourcesInfo" and "Velmoria.GameSingleRes" in one library, the
// lists as System.Collections.Generic.List`1 (_items, _size, _version).
//
// Written for exactly this object graph. The reader builds nothing but these
// three classes and the lists of them: any other class, library or member
// list, a record kind the graph does not use, a dangling, shared or circular
// reference, a length or count beyond the bytes left, a cut or trailing bytes
// make the whole stream unreadable.
class GameDataLocalFile {
public:
  GameDataLocalFile() = delete;

  static constexpr const char* kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // A real store is a few kilobytes; anything this large is not read at all.
  static constexpr std::size_t kMaxFileBytes = 32u << 20;

  static std::string Write(const GameDataLocalBody& body);
  // The store the bytes hold; nullopt when they are not exactly such a stream.
  static std::optional<GameDataLocalBody> Read(std::string_view bytes);
};

} // namespace fk
