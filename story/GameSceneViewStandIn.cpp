/*
 * Turns the stage's commands into lines passed to Record, draws nothing, and answers timing calls
 * with preset durations. Beside the lines it keeps the names, the focus, one sprite per character
 * slot and the backgrounds of the current and previous step. StartAdding has to open a step: it
 * moves the current background and focus to the previous ones and restarts the slot count.
 * AddCharacter then fills slots from that count, and FinishedAddingCharacters gives back the
 * pictures in slots beyond it.
 */
#include "story/GameSceneViewStandIn.h"

#include <algorithm>
#include <charconv>

#include "core/AssetCache.h"
#include "story/StageTranscript.h"

namespace fk {

namespace {

const char* Bool(bool v) { return v ? "true" : "false"; }

// to_chars writes no terminator, so the string ends at the returned pointer. The text is the
// shortest that reads back as the same float, whatever the locale: 0.5f gives 0.5.
std::string Number(float v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// A null list reads "none" and an empty one reads as empty text, so the two stay distinct. Two
// effects are joined by a comma without a space.
std::string Actions(const GamePlayScreenState::ContentList<GameContent::CameraEffect>& list) {
  if (!list) return "none";
  std::string actions;
  for (const GameContent::CameraEffect& effect : *list) {
    if (!actions.empty()) actions += ",";
    actions += effect.action;
  }
  return actions;
}

} // namespace

GameSceneViewStandIn& GameSceneViewStandIn::Create(engine::Scene& scene, engine::Object* parent) {
  engine::Object& stage = scene.CreateObject("GameSceneView", parent);
  GameSceneViewStandIn& view = stage.AddComponent<GameSceneViewStandIn>();
  engine::Object& weather = scene.CreateObject("GameSceneWeather", &stage);
  view.gameSceneWeather = &weather.AddComponent<GameSceneWeatherStandIn>();
  // Both start hidden, as the stage does: the play host shows them when a chapter opens.
  weather.SetActive(false);
  stage.SetActive(false);
  return view;
}

GameSceneWeatherStandIn* GameSceneViewStandIn::WeatherStandIn() const {
  // Null when the weather held is of another type, so callers have to check.
  return dynamic_cast<GameSceneWeatherStandIn*>(gameSceneWeather.Get());
}

const std::string& GameSceneViewStandIn::CharacterName(int slot) const {
  static const std::string none;
  // The count bounds the lookup, not the array's size. The static empty string gives the returned
  // reference something lasting to point at.
  return slot >= 0 && slot < numberOfCharacters_ ? names_[static_cast<std::size_t>(slot)] : none;
}

// Passes the duration through, so the line shows the same wait the caller receives.
float GameSceneViewStandIn::RecordSeconds(const char* name, float seconds) {
  Record(StandInSecondsLine(name, seconds));
  return seconds;
}

void GameSceneViewStandIn::RecordFlag(const char* name, bool v) { Record(std::string(name) + "(" + Bool(v) + ")"); }

void GameSceneViewStandIn::RemoveCharactersFrom(std::size_t slot) {
  for (std::size_t i = slot; i < characterSprites_.size(); ++i) AssetCache::GiveBack(characterSprites_[i]);
  // Shrinks only: without the check, a slot past the end would grow the vector with empty entries.
  // With three sprites and slot 1, the last two are given back and one stays.
  if (slot < characterSprites_.size()) characterSprites_.resize(slot);
}

void GameSceneViewStandIn::GiveBackEverything() {
  AssetCache::GiveBack(background_);
  AssetCache::GiveBack(previousBackground_);
  RemoveCharactersFrom(0);
}

void GameSceneViewStandIn::OnDestroy() { GiveBackEverything(); }

// ---- life cycle ----

void GameSceneViewStandIn::EnableDisable(bool v) {
  RecordFlag("EnableDisable", v);
  GetObject().SetActive(v);
  // As the stage: hiding cancels what was due on it.
  if (!v) CancelInvoke();
}

void GameSceneViewStandIn::CustomInit() {
  Record("CustomInit");
  // A chapter opened without closing the last one still gives its pictures back.
  GiveBackEverything();
  names_.fill("");
  numberOfCharacters_ = 0;
  focus_.clear();
  previousFocus_.clear();
}

void GameSceneViewStandIn::SetDefaultBackgroundColor(engine::Color c) {
  Record("SetDefaultBackgroundColor(" + Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a) + ")");
}

void GameSceneViewStandIn::CustomDone() {
  Record("CustomDone");
  GiveBackEverything();
  // Hides the object directly, so closing a chapter adds no EnableDisable line.
  GetObject().SetActive(false);
}

void GameSceneViewStandIn::HideAllCharacters() {
  Record("HideAllCharacters");
  RemoveCharactersFrom(0);
  // After this, an empty name given to SetFocusOn in the same step finds no earlier focus to fall
  // back on.
  previousFocus_.clear();
}

// ---- one step ----

void GameSceneViewStandIn::StartAdding() {
  Record("StartAdding");
  // The older background goes back before its holder is overwritten. After steps showing A and
  // then B, a third step returns A and keeps B as the previous one.
  AssetCache::GiveBack(previousBackground_);
  previousBackground_ = std::move(background_);
  background_.reset();
  previousFocus_ = std::move(focus_);
  // A moved-from string has unspecified contents, so it is cleared explicitly.
  focus_.clear();
  names_.fill("");
  numberOfCharacters_ = 0;
}

void GameSceneViewStandIn::SetCameraAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) {
  Record("SetCameraAnimEffects(" + Actions(list) + ")");
}

void GameSceneViewStandIn::SetActorAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) {
  Record("SetActorAnimEffects(" + Actions(list) + ")");
}

void GameSceneViewStandIn::SetBackgroundParallaxType(int type) {
  Record("SetBackgroundParallaxType(" + std::to_string(type) + ")");
}

void GameSceneViewStandIn::SetBackground(SpritePtr sprite) {
  Record("SetBackground(" + PictureKey(sprite) + ")");
  // A null sprite is recorded but leaves the current background in place.
  if (!sprite) return;
  AssetCache::GiveBack(background_); // a second background in one step replaces the first
  background_ = std::move(sprite);
}

void GameSceneViewStandIn::SetNumberOfCharacters(int n) {
  Record("SetNumberOfCharacters(" + std::to_string(n) + ")");
  // The line shows the number asked for, while the count is clamped: -1 is recorded and becomes 0.
  // The count is also the slot the next AddCharacter fills.
  numberOfCharacters_ = std::clamp(n, 0, MAX_CHARACTERS);
}

void GameSceneViewStandIn::AddCharacter(const std::string& characterName, int npcId, SpritePtr sprite, bool isAnim,
                                        const std::string& animationName,
                                        std::shared_ptr<const GameContent::Asset1> asset) {
  (void)animationName;
  (void)asset;
  Record("AddCharacter(" + characterName + "," + std::to_string(npcId) + "," + PictureKey(sprite) + "," + Bool(isAnim) +
         ")");
  if (numberOfCharacters_ >= MAX_CHARACTERS) {
    AssetCache::GiveBack(sprite); // not added: nothing holds it
    return;
  }
  const auto slot = static_cast<std::size_t>(numberOfCharacters_);
  // Sprites of the previous step stay in their slots until replaced or trimmed. If it had three
  // and this step adds one, slot 0 is replaced here and the other two go back in
  // FinishedAddingCharacters.
  if (characterSprites_.size() <= slot) characterSprites_.resize(slot + 1);
  // The slot's object is reused: the picture it showed is let go.
  AssetCache::GiveBack(characterSprites_[slot]);
  characterSprites_[slot] = std::move(sprite);
  names_[slot] = characterName;
  ++numberOfCharacters_;
}

void GameSceneViewStandIn::SetHideCharacter(const std::string& name) {
  Record("SetHideCharacter(" + name + ")");
  // The focus is dropped even when the name is empty or matches nobody. A match blanks just the
  // first slot with that name; its sprite and the count stay.
  focus_.clear();
  if (name.empty()) return;
  if (auto it = std::find(names_.begin(), names_.end(), name); it != names_.end()) it->clear();
}

void GameSceneViewStandIn::SetFocusOn(const std::string& name) {
  Record("SetFocusOn(" + name + ")");
  // An empty name inherits the previous step's focus. A step that never calls this ends without
  // one, so the next step has nothing to inherit.
  focus_ = name.empty() ? previousFocus_ : name;
}

void GameSceneViewStandIn::ForceNoCharacters() {
  Record("ForceNoCharacters");
  // Blanks the names alone; the count and the held sprites are untouched.
  names_.fill("");
}

// Compares the two held sprites and leaves no line. It is meaningful once the step's SetBackground
// has run, because StartAdding empties the current one.
bool GameSceneViewStandIn::HasBackgroundTransition() const { return background_ != previousBackground_; }

float GameSceneViewStandIn::Anim_ClosePrevCharacters() {
  return RecordSeconds("Anim_ClosePrevCharacters", closeCharactersSeconds);
}

float GameSceneViewStandIn::Anim_ClosePrevCharactersOnBackgroundChange() {
  return RecordSeconds("Anim_ClosePrevCharactersOnBackgroundChange", closeCharactersSeconds);
}

void GameSceneViewStandIn::FinishedAddingCharacters() {
  Record("FinishedAddingCharacters");
  RemoveCharactersFrom(static_cast<std::size_t>(numberOfCharacters_));
}

// The filter setters leave a line and store no flag.
void GameSceneViewStandIn::SetFilter_Black(bool v) { RecordFlag("SetFilter_Black", v); }
void GameSceneViewStandIn::SetFilter_Grayscale(bool v) { RecordFlag("SetFilter_Grayscale", v); }
void GameSceneViewStandIn::SetFilter_Blood(bool v) { RecordFlag("SetFilter_Blood", v); }
void GameSceneViewStandIn::SetFilter_BrokenGlass(bool v) { RecordFlag("SetFilter_BrokenGlass", v); }
void GameSceneViewStandIn::SetFilter_Flashback(bool v) { RecordFlag("SetFilter_Flashback", v); }
void GameSceneViewStandIn::SetFilter_Blur(bool v) { RecordFlag("SetFilter_Blur", v); }
void GameSceneViewStandIn::SetFilter_Trauma(bool v) { RecordFlag("SetFilter_Trauma", v); }
void GameSceneViewStandIn::SetFilter_Drunk(bool v) { RecordFlag("SetFilter_Drunk", v); }
void GameSceneViewStandIn::SetFilter_Thought(bool v) { RecordFlag("SetFilter_Thought", v); }

// Moves no state on: the current background and focus become the previous ones at the next
// StartAdding.
float GameSceneViewStandIn::Anim_ApplyNewSceneView() { return RecordSeconds("Anim_ApplyNewSceneView", applySeconds); }

void GameSceneViewStandIn::SetZoomInCharacter(const std::string& name) { Record("SetZoomInCharacter(" + name + ")"); }

void GameSceneViewStandIn::SetFace(const std::string& face) { Record("SetFace(" + face + ")"); }

void GameSceneViewStandIn::StopSpeakAnimation() { Record("StopSpeakAnimation"); }

void GameSceneViewStandIn::CameraZoomIn() { Record("CameraZoomIn"); }

void GameSceneViewStandIn::CameraZoomOut() { Record("CameraZoomOut"); }

} // namespace fk
