#include "story/GamePlayScreenState.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/json/Json.h"

namespace fk {

GamePlayScreenState::Character GamePlayScreenState::Character::NewStatic(std::string characterName, int npcId,
                                                                         std::string pictureUrl) {
  Character c;
  c.isAnimation = false;
  c.characterName = std::move(characterName);
  c.npc_id = npcId;
  c.mediaUrl = std::move(pictureUrl);
  return c;
}

GamePlayScreenState::Character
GamePlayScreenState::Character::NewAnimated(std::string characterName, int npcId, std::string animationName,
                                            std::shared_ptr<const GameContent::Asset1> asset) {
  Character c;
  c.isAnimation = true;
  c.characterName = std::move(characterName);
  c.npc_id = npcId;
  c.mediaUrl = std::move(animationName);
  c.asset = std::move(asset);
  return c;
}

// A fresh record is already what Reset leaves (it has no caller's face or name to keep).
GamePlayScreenState::GamePlayScreenState() : GamePlayScreenState(NoResetTag{}) {}

void GamePlayScreenState::Reset() {
  // Keep the caller's face and name across the reset: the call overlay still shows them while the next step loads.
  std::optional<std::string> callerFace = std::move(npcCallerFace);
  std::optional<std::string> callerName = std::move(npcCallerName);
  // Assigning a fresh record drops (never clears) the old lists, so a shallow copy made before keeps them.
  *this = GamePlayScreenState(NoResetTag{});
  npcCallerFace = std::move(callerFace);
  npcCallerName = std::move(callerName);
}

GamePlayScreenState::GamePlayScreenState(NoResetTag)
    : answerTexts(std::make_shared<std::vector<std::string>>()), answerTextsValue(std::make_shared<std::vector<int>>()),
      answerTextsPrices(std::make_shared<std::vector<int>>()), sceneBackgroundUrl(std::string()),
      characters(std::make_shared<std::vector<Character>>()), filters(NoFilters()) {}

// The filters are never changed through the record, so every empty one can be the same list.
const GamePlayScreenState::ContentList<std::string>& GamePlayScreenState::NoFilters() {
  static const ContentList<std::string> none = std::make_shared<const std::vector<std::string>>();
  return none;
}

void GamePlayScreenState::CopyTo(GamePlayScreenState& target) const { target = *this; }

void GamePlayScreenState::AddHiddenFace(const std::string& name) {
  if (!npcHiddenFaces) npcHiddenFaces = std::make_shared<std::vector<std::string>>();
  if (std::find(npcHiddenFaces->begin(), npcHiddenFaces->end(), name) != npcHiddenFaces->end()) return;
  npcHiddenFaces->push_back(name);
  npcFace.clear();
}

namespace {

template <class T> struct SharedOf : std::false_type {};
template <class U> struct SharedOf<std::shared_ptr<U>> : std::true_type {};

// Writes the fields in declared order; a shared list is written as its content, or null.
class JsonFieldWriter {
public:
  template <class F> void operator()(std::string_view name, const F& field) {
    out_ += first_ ? "" : ",";
    first_ = false;
    out_ += engine::json::Write(std::string(name));
    out_ += ':';
    if constexpr (SharedOf<F>::value) {
      out_ += field ? engine::json::Write(*field) : std::string("null");
    } else {
      out_ += engine::json::Write(field);
    }
  }
  std::string Take() { return "{" + std::move(out_) + "}"; }

private:
  std::string out_;
  bool first_ = true;
};

} // namespace

std::string GamePlayScreenState::ToJson() const {
  JsonFieldWriter writer;
  const_cast<GamePlayScreenState*>(this)->Fields(writer); // Fields only hands the members to the visitor
  return writer.Take();
}

} // namespace fk
