#pragma once

#include <string>
#include <vector>

#include "engine/OrderedMap.h"
#include "story/records/ContentProgress.h"

namespace fk {
class InGameWrapperState;
}

// The progress body of a story save: what the server keeps of the chapter
// being played. The local save file holds the same body.
namespace fk::GameUpdateData {

struct Data {
  int game_id = 0;
  engine::OrderedMap<std::string, std::string> inputs; // every story variable, in stored order
  std::vector<GameContent::Choice> choices;            // the answers of this chapter
  int liked = 0;
  std::vector<GameContent::Chapter2> chapters; // this chapter's saved entries
  template <class V> void Fields(V& v) {
    v("game_id", game_id);
    v("inputs", inputs);
    v("choices", choices);
    v("liked", liked);
    v("chapters", chapters);
  }
};

struct RootObject {
  Data data;
  template <class V> void Fields(V& v) { v("data", data); }
};

// The body for the current position. Before it is built, every saved entry of
// the current chapter id in the state's own list is brought up to the
// position (the state keeps that change).
RootObject BuildV2(InGameWrapperState& state);

// Compact JSON in declared key order with every field present: an empty
// optional is written as null.
std::string ToJson(const RootObject& body);

} // namespace fk::GameUpdateData
