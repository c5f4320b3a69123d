/*
 * Builds the stage on which story steps are played and carries it from one step to the next.
 * StartAdding turns the current state into the previous one; the setters and AddCharacter then
 * fill the new state, and FinishedAddingCharacters places whoever is visible.
 * Anim_ApplyNewSceneView compares the two states and lays what differs on a timeline: closing the
 * old, opening the new background and filters, camera effects, then the character pass. Delayed
 * calls are known by name, so that a later step can cancel them. Pictures are counted in the asset
 * cache, and the stage gives back the references it was handed.
 */
#include "story/GameSceneView.h"

#include <algorithm>
#include <cmath>

#include "core/AssetCache.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "story/BaseGameWrapper.h"
#include "story/CameraEffectTiming.h"
#include "story/GameSceneViewResizer.h"
#include "story/GameSceneWeather.h"
#include "ui/BlurTextureGen.h"
#include "ui/GfxHelper.h"

namespace fk {

using engine::Object;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
using engine::world::SpriteRenderer;
using engine::world::Transform;

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlack{0, 0, 0, 1};

// Null when a link of the chain is missing. The result points into the game data, so callers read
// it on the spot and do not keep it.
const AppData::Payload* StartupPayload() {
  GameManager* root = GameManager::Instance();
  return root && root->gameData && root->gameData->appData ? &*root->gameData->appData : nullptr;
}

// The position is relative to the parent. With the camera at z -10, a smaller z lies nearer the
// viewer.
Object& AddLayer(engine::Scene& scene, const char* name, Object& parent, Vec3 at, int order) {
  Object& object = scene.CreateObject(name, &parent);
  Transform::Of(object).localPosition = at;
  object.AddComponent<SpriteRenderer>().sortingOrder = order;
  return object;
}

// Moves one coordinate, 0 for x and otherwise y, in world or in local space. Two of these can run
// on one object at once, one per axis.
engine::TweenHandle TweenAxis(Object& object, int axis, bool world, float to, float seconds) {
  Object* target = &object;
  const auto get = [target, axis, world] {
    const Vec3 p = world ? Transform::WorldPositionOf(*target) : Transform::Of(*target).localPosition;
    return axis == 0 ? p.x : p.y;
  };
  const auto set = [target, axis, world](float v) {
    Transform& t = Transform::Of(*target);
    // The position is read afresh at each update and just one axis replaced; a position kept from
    // the start would undo what a tween on the other axis has done meanwhile.
    Vec3 p = world ? t.WorldPosition() : t.localPosition;
    (axis == 0 ? p.x : p.y) = v;
    if (world)
      t.SetWorldPosition(p);
    else
      t.localPosition = p;
  };
  return Tween::To(object, get, set, to, seconds);
}

engine::TweenHandle TweenColor(SpriteRenderer& renderer, engine::Color to, float seconds) {
  // The tween works through a Ref and tests it on each use, so a renderer that goes during the
  // fade is passed over.
  engine::Ref<SpriteRenderer> r = &renderer;
  return Tween::To(
             renderer.GetObject(), [r] { return r ? r->color : engine::Color{}; },
             [r](engine::Color c) {
               if (r) r->color = c;
             },
             to, seconds)
      .SetEase(engine::Ease::Linear);
}

// Changes x in world space and leaves y and z alone; a null object is passed over, so callers hand
// in their references untested.
void SetWorldX(Object* object, float x) {
  if (!object) return;
  Transform& t = Transform::Of(*object);
  Vec3 p = t.WorldPosition();
  p.x = x;
  t.SetWorldPosition(p);
}

// A copy of the object without its children: copies of earlier looks still fading under it stay out.
Object& CopyAlone(const Object& original, Object* parent) {
  Object& copy = original.GetScene().Instantiate(original, parent);
  // Counts down from the last child, so that removing one does not shift those still to be
  // visited.
  for (std::size_t i = copy.ChildCount(); i-- > 0;)
    if (Object* child = copy.Child(i)) copy.GetScene().Destroy(*child);
  return copy;
}

// Brings a line's emotion to the name the skeletons' animations use; the character pass appends
// "_speak" to the result. An empty face thus ends as "stay_speak" and "in-love" as "love_speak".
std::string NormalisedFace(const std::string& face) {
  if (face == "zoom" || face.empty()) return "stay";
  if (face == "inlove" || face == "in-love") return "love";
  return face;
}

} // namespace

// ---- the scene ----

GameSceneView& GameSceneView::Create(engine::Scene& scene, Object* parent) {
  // Assembles the whole stage in code: camera, background layers, character template, overlays and
  // weather. It comes back switched off, and EnableDisable(true) is what turns stage and camera
  // on.
  Object& stage = scene.CreateObject("GameSceneView", parent);
  Transform::Of(stage);
  GameSceneView& view = stage.AddComponent<GameSceneView>();
  stage.AddComponent<GameSceneViewResizer>();

  // The camera sits beside the stage: the resizer moves and scales what it sees, not the camera.
  Object& cameraObject = scene.CreateObject("GameSceneCamera", parent);
  auto& camera = cameraObject.AddComponent<engine::world::Camera>();
  Transform::Of(cameraObject).localPosition = {0, 0, -10};
  camera.orthographicSize = CAMERA_ORTHO_SIZE;
  camera.backgroundColor = kBlack;
  // The effects are cleared before the curve slots are made, since the assignment would drop them
  // again. The two indexes used below must stay under 2.
  camera.effects = {};
  camera.effects.colorCurves.resize(2);
  // Warm, faded tones for a flashback; reds pushed up and the rest pulled down for blood.
  camera.effects.colorCurves[kCurvesFlashback] = ColorCurvesFlashback();
  camera.effects.colorCurves[kCurvesBlood] = ColorCurvesBlood();
  view.camera = &camera;

  Object& background = AddLayer(scene, "Background", stage, {0, 0, 0}, kOrderBackground);
  // The blurred copy lies 0.1 nearer the camera than the sharp picture, so that fading it in
  // covers the sharp one.
  Object& blurred = AddLayer(scene, "BackgroundBlurred", stage, {0, 0, -0.1f}, kOrderBlurred);
  view.imgBackground = &background;
  view.imgBackgroundBlurred = &blurred;
  view.sprBackground = background.GetComponent<SpriteRenderer>();
  view.sprBackgroundBlurred = blurred.GetComponent<SpriteRenderer>();

  // A black picture 40 units square, far larger than any view of the stage.
  Object& fade = AddLayer(scene, "FadeInOutTransition", stage, {0, 0, -1}, kOrderFade);
  view.spFadeInOutTransition = fade.GetComponent<SpriteRenderer>();
  // Four pixels at 0.1 pixels per unit give the 40 units: 4 / 0.1 = 40.
  view.spFadeInOutTransition->sprite =
      engine::gfx::Sprite::Create(std::make_shared<const engine::gfx::Texture>(4, 4, 0x000000ffu), {0.5f, 0.5f}, 0.1f);
  // Transparent and disabled until FadeToBlack or FadeFromBlack needs it; both set the colour
  // themselves before they enable it.
  view.spFadeInOutTransition->color = {1, 1, 1, 0};
  view.spFadeInOutTransition->SetEnabled(false);

  Object& panel = scene.CreateObject("Characters", &stage);
  Transform::Of(panel);
  view.charactersPanel = &panel;
  // Stays inactive and serves as the pattern for the picture characters' objects. Its height is
  // also what NpcPositionY falls back on.
  Object& templ = AddLayer(scene, "CharacterTemplate", stage, {0, -1, 0}, kOrderPicture);
  view.imgCharacterToInstantiate = &templ;
  for (std::size_t i = 0; i < 2; ++i) {
    Object& marker = scene.CreateObject(i == 0 ? "Marker0" : "Marker1", &stage);
    // The markers show nothing: their distance, 2.4 units before scaling, is the spacing between
    // characters that CustomInit measures.
    Transform::Of(marker).localPosition = {i == 0 ? 0.0f : 2.4f, 0, 0};
    view.characterDistance[i] = &marker;
  }

  Object& blood = AddLayer(scene, "Blood", stage, {0, 0, -2}, kOrderBlood);
  Object& glass = AddLayer(scene, "BrokenGlass", stage, {0, 0, -2.1f}, kOrderBrokenGlass);
  view.sprBlood = blood.GetComponent<SpriteRenderer>();
  view.sprBrokenGlass = glass.GetComponent<SpriteRenderer>();
  view.sprBlood->SetEnabled(false);
  view.sprBrokenGlass->SetEnabled(false);

  view.gameSceneWeather = &GameSceneWeather::Create(scene, &stage);

  // Hidden until the play host opens a chapter.
  blurred.SetActive(false);
  templ.SetActive(false);
  cameraObject.SetActive(false);
  stage.SetActive(false);
  return view;
}

engine::world::ImageEffects::ColorCurves GameSceneView::ColorCurvesFlashback() {
  // An old photograph: blacks lifted, whites dimmed, a little warmer.
  engine::world::ImageEffects::ColorCurves c;
  // Each pair is an input level and its output. White leaves as 0.95 red, 0.90 green and 0.78
  // blue, and the gap between the three makes the warm tint.
  c.red = {{0, 0.10f}, {0.5f, 0.58f}, {1, 0.95f}};
  c.green = {{0, 0.08f}, {0.5f, 0.52f}, {1, 0.90f}};
  c.blue = {{0, 0.06f}, {0.5f, 0.42f}, {1, 0.78f}};
  return c;
}

engine::world::ImageEffects::ColorCurves GameSceneView::ColorCurvesBlood() {
  // Reds pushed up, greens and blues pulled down.
  engine::world::ImageEffects::ColorCurves c;
  // A middle grey of 0.5 leaves as 0.70 red, 0.32 green and 0.30 blue. Black gains 0.12 of red and
  // nothing of the others, so shadows turn red too.
  c.red = {{0, 0.12f}, {0.5f, 0.70f}, {1, 1}};
  c.green = {{0, 0}, {0.5f, 0.32f}, {1, 0.75f}};
  c.blue = {{0, 0}, {0.5f, 0.30f}, {1, 0.72f}};
  return c;
}

// The screen size is polled here; CheckScreenSize returns at once while it has not changed.
void GameSceneView::Update() { CheckScreenSize(); }

void GameSceneView::OnDestroy() {
  // The characters let go of their pictures and objects before the list that owns them is emptied.
  for (auto& npc : npcArr) npc->HideCharacterAndDestroy();
  npcArr.clear();
  GiveBackBackgrounds();
}

// The factor characters are scaled by: zero, a negative number, infinity and NaN are all replaced
// by 1, as is a missing wrapper.
float GameSceneView::NpcScaleFactor() const {
  const float f = wrapper ? wrapper->GetConfigNPCScaleFactor() : 1.0f;
  // A payload without the factor reads 0, which would shrink every character to nothing.
  return std::isfinite(f) && f > 0 ? f : 1.0f;
}

// The configured height wins; without a payload it is the template's world height, and 0 when
// there is no template either.
float GameSceneView::NpcPositionY() const {
  if (const AppData::Payload* payload = StartupPayload()) return payload->config.gameplay.npcPositionY;
  const Object* templ = imgCharacterToInstantiate.Get();
  return templ ? Transform::WorldPositionOf(*templ).y : 0.0f;
}

// Read from the configuration at each call, so a change of the setting counts from the next check,
// even within a running transition.
bool GameSceneView::AnimationsEnabled() { return Config::GetBool("gamePlay-animationsEnable"); }

// Accepts a slot out of range, -1 included, and answers null. Callers rely on this when they pass
// on the result of FindCharacterIdByName or a neighbour such as s - 1 unchecked.
GameSceneNPC* GameSceneView::Npc(int slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < npcArr.size() ? npcArr[static_cast<std::size_t>(slot)].get()
                                                                     : nullptr;
}

// ---- life cycle ----

void GameSceneView::EnableDisable(bool v) {
  GetObject().SetActive(v);
  // The camera is not a child of the stage, so it has to be switched along with it.
  if (camera) camera->GetObject().SetActive(v);
  if (!v) {
    // Drops the delayed calls still waiting, so that no later part of a transition runs on a stage
    // that is off.
    CancelInvoke();
    return;
  }
  // Switching on undoes a pan or zoom left by camera effects: both layers return to world x 0 and
  // the camera to its resting size.
  SetWorldX(imgBackground.Get(), 0);
  SetWorldX(imgBackgroundBlurred.Get(), 0);
  if (camera) camera->orthographicSize = CAMERA_ORTHO_SIZE;
}

// Brings the stage to an empty start, both states included. Whatever the last use left behind,
// from filters to characters, is undone here.
void GameSceneView::CustomInit() {
  ResetSceneFilters();
  const engine::Device& device = engine::App::Get().GetDevice();
  resWidth = device.ScreenWidth();
  resHeight = device.ScreenHeight();
  // A square screen counts as portrait.
  isLandscapeMode = resWidth > resHeight;
  // The spacing and the skeletons' base scale are taken at the first call and kept for later ones.
  // The distance is measured in world units, so it includes whatever scale the stage has at that
  // moment.
  if (!wasBaseInit) {
    wasBaseInit = true;
    if (characterDistance[0] && characterDistance[1])
      distanceBetweenCharacters =
          Transform::WorldPositionOf(*characterDistance[1]).x - Transform::WorldPositionOf(*characterDistance[0]).x;
    const float f = NpcScaleFactor();
    baseAnimScale = {ANIMATION_CHARACTER_BASE_SCALE * f, ANIMATION_CHARACTER_BASE_SCALE * f, 1};
  }
  if (sprBackground) {
    // Comes after ResetSceneFilters, which leaves the layer white. The renderer also has to let
    // the picture go before its reference is given back below.
    sprBackground->sprite = nullptr;
    sprBackground->color = kBlack;
  }
  GiveBackBackgrounds();
  currState.Reset();
  prevState.Reset();
  SetBackgroundPosition(0, 0);
  RecenterBackground();
  if (imgBackground) imgBackground->SetActive(false);
  if (imgBackgroundBlurred) imgBackgroundBlurred->SetActive(false);
  HideAllCharacters();
}

void GameSceneView::SetDefaultBackgroundColor(engine::Color c) {
  if (camera) camera->backgroundColor = c;
}

// Closes the stage: pictures, overlays, pending calls and characters go, then the stage and its
// separate camera are switched off. It can be opened again through CustomInit and EnableDisable.
void GameSceneView::CustomDone() {
  GiveBackBackgrounds();
  if (sprBlood) GfxHelper::DestroyResSpriteRender(*sprBlood);
  if (sprBrokenGlass) GfxHelper::DestroyResSpriteRender(*sprBrokenGlass);
  RecenterBackground();
  CancelInvoke();
  HideAllCharacters();
  ResetSceneFilters();
  GetObject().SetActive(false);
  if (camera) camera->GetObject().SetActive(false);
}

void GameSceneView::GiveBackBackgrounds() {
  // The stage holds one reference of the background it shows and of each old one still fading to black.
  AssetCache::GiveBack(heldBackground_);
  for (SpritePtr& old : backgroundsToGiveBack_) AssetCache::GiveBack(old);
  // Emptied so that a RemoveFromMemory call still pending finds nothing and does not give a
  // reference back twice.
  backgroundsToGiveBack_.clear();
}

// Removes the characters at once, without a fade, and takes them out of the previous state as
// well, so that no comparison finds a name whose object is gone.
void GameSceneView::HideAllCharacters() {
  for (std::size_t i = 0; i < npcArr.size(); ++i) {
    npcArr[i]->HideCharacterAndDestroy();
    if (i < prevState.chName.size()) prevState.chName[i].clear();
  }
  prevState.chFocus.clear();
  prevState.numberOfCharacters = 0;
  npcArr.clear();
  // Pointed at a skeleton of one of the characters just removed.
  currentSpeakAnimCharacter = nullptr;
}

// ---- one step ----

void GameSceneView::StartAdding() {
  // The finished step has to be copied before the current state is cleared, since the transitions
  // are worked out from the difference between the two.
  currState.CopyTo(prevState);
  currState.Reset();
  // The new number lets GoWithActorAnimEffects start its routine once more; it runs at most once
  // per step.
  ++step_;
  // Cleared at the start of the step, before the closing fades can mark characters again for the
  // character pass.
  for (auto& npc : npcArr) npc->fadedOutThisStep = false;
}

void GameSceneView::SetCameraAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) {
  currState.cameraEffects = std::move(list);
}

void GameSceneView::SetActorAnimEffects(GamePlayScreenState::ContentList<GameContent::CameraEffect> list) {
  currState.npcAnimEffects = std::move(list);
}

void GameSceneView::SetBackgroundParallaxType(int type) { currState.parallaxType = type; }

// Takes over one reference of the picture. A null picture changes nothing, and a step left without
// a background has the old one faded out by Anim_CloseOldBackground.
void GameSceneView::SetBackground(SpritePtr sprite) {
  if (!sprite) return;
  if (sprite == heldBackground_) {
    // The screen took one more reference of the picture already held.
    AssetCache::GiveBack(sprite);
    currState.spBackground = heldBackground_;
    return;
  }
  currState.spBackground = sprite;
  // The old picture is still on screen, so its reference waits in the list until the fade to black
  // is over.
  if (heldBackground_) backgroundsToGiveBack_.push_back(std::move(heldBackground_));
  heldBackground_ = std::move(sprite);
}

// AddCharacter uses this number as the next free slot, so setting it also decides where the next
// character goes.
void GameSceneView::SetNumberOfCharacters(int n) { currState.numberOfCharacters = std::clamp(n, 0, MAX_CHARACTERS); }

void GameSceneView::AddCharacter(const std::string& characterName, int npcId, SpritePtr sprite, bool isAnim,
                                 const std::string& animationName, std::shared_ptr<const GameContent::Asset1> asset) {
  // Characters fill the slots in the order they are added; the count is both the index of the free
  // slot and, after the increment, the new total.
  const int i = currState.numberOfCharacters;
  if (i >= MAX_CHARACTERS) {
    // Not added: nothing will show the picture, so its reference goes back now.
    AssetCache::GiveBack(sprite);
    return;
  }
  const auto slot = static_cast<std::size_t>(i);
  // A slot's object is used again for whoever stands there now. Whether that is the same character
  // is found out later, by comparing the names of the two states.
  if (slot < npcArr.size())
    npcArr[slot]->Reinit(sprite, characterName, npcId, isAnim, animationName, asset);
  else
    npcArr.push_back(std::make_unique<GameSceneNPC>(*this, sprite, characterName, npcId, isAnim, animationName, asset));
  // Moved last because the calls above still need the picture. A skeletal character has no picture
  // in the state.
  currState.sp[slot] = isAnim ? nullptr : std::move(sprite);
  currState.chName[slot] = characterName;
  ++currState.numberOfCharacters;
}

// The character must already have been added, as it is looked up in the current state. The focus
// goes too, so FinishedAddingCharacters centres the remaining ones as a group.
void GameSceneView::SetHideCharacter(const std::string& name) {
  currState.chFocus.clear();
  currState.SetNpcHidden(FindCharacterIdByName(currState, name));
}

// An empty name carries the previous step's focus over, so positions and drawing order stay built
// around the same character.
void GameSceneView::SetFocusOn(const std::string& name) { currState.chFocus = name.empty() ? prevState.chFocus : name; }

// Clears the names but leaves count and objects, so the closing fades still find the characters;
// the character pass then skips the nameless slots and gives their pictures back.
void GameSceneView::ForceNoCharacters() {
  currState.zoomed = -1;
  for (std::string& name : currState.chName) name.clear();
}

// Compares the pictures themselves: the same picture set again is no transition, while going from
// a picture to none is one.
bool GameSceneView::HasBackgroundTransition() const { return currState.spBackground != prevState.spBackground; }

float GameSceneView::Anim_ClosePrevCharacters() {
  // The speaking animation is stopped now, so a delayed stop would come too late and could hit the
  // next speaker.
  CancelInvoke("StopSpeakAnimation");
  StopSpeakAnimation();
  float t = 0;
  for (std::size_t i = 0; i < npcArr.size(); ++i) {
    const std::string& before = prevState.chName[i];
    // Goes by slot: a character who moved from slot 0 to slot 1 fades out in slot 0. Passing t
    // along gathers the longest fade, because a picture returns the larger of t and its own time.
    // Slots that FinishedAddingCharacters has removed no longer fade here.
    if (!before.empty() && currState.chName[i] != before) t = npcArr[i]->AnimNPC_FadeOut1(t);
  }
  return t;
}

float GameSceneView::Anim_ClosePrevCharactersOnBackgroundChange() {
  float t = 0;
  // Those staying fade out to come back over the new background; those leaving fade out as well (left on stage, a
  // character who has gone would stand over the new background).
  for (std::size_t i = 0; i < npcArr.size(); ++i)
    if (!currState.chName[i].empty() || !prevState.chName[i].empty()) t = npcArr[i]->AnimNPC_FadeOut1(t);
  return t;
}

void GameSceneView::FinishedAddingCharacters() {
  // Removes the same index repeatedly, as the rest move down: with 3 objects and 1 character,
  // index 1 is removed twice.
  while (npcArr.size() > static_cast<std::size_t>(currState.numberOfCharacters)) {
    const auto index = static_cast<std::size_t>(currState.numberOfCharacters);
    npcArr[index]->HideCharacterAndDestroy();
    npcArr.erase(npcArr.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Read before the characters are placed: the focused slot becomes the centre of the row unless
  // exactly two are visible.
  const int s = FindCharacterIdByName(currState, currState.chFocus);
  const int n = GetNumberOfVisibleCharacters();
  if (isRoomGamePlay) {
    // A room has one place: the first visible character takes it and the others are not shown this step (the
    // character pass gives their pictures back).
    bool placed = false;
    for (int i = 0; i < MAX_CHARACTERS; ++i) {
      if (currState.IsNpcHidden(i)) continue;
      if (placed) currState.SetNpcHidden(i);
      placed = true;
    }
    if (GameSceneNPC* npc = GetVisibleNpc(0)) npc->Init(1, "room");
    return;
  }
  // Positions are counted in spacings from the centre. Two characters stand at -0.5 and 0.5
  // whoever has the focus. Three without a focus stand at -1, 0 and 1, four at -1.5 to 1.5. With
  // the focus on slot 2, three stand at -2, -1 and 0, which puts the focused one in the middle.
  for (int k = 0; k < n; ++k) {
    GameSceneNPC* npc = GetVisibleNpc(k);
    if (!npc) continue;
    float p;
    if (n == 2)
      p = k == 0 ? -0.5f : 0.5f;
    else if (s == -1 || currState.chFocus.empty())
      p = static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f;
    else
      p = static_cast<float>(k - s);
    npc->Init(p, "default");
  }
}

// ---- queries ----

int GameSceneView::FindCharacterIdByName(const GameSceneViewState& state, const std::string& name) {
  // Cleared slots have an empty name, so without this test an empty search would find the first of
  // them.
  if (name.empty()) return -1;
  // If a name stands in two slots, the lower one is found.
  for (int i = 0; i < MAX_CHARACTERS; ++i)
    if (state.chName[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// n counts visible characters, not slots: with slots 0 and 2 visible, n = 1 gives the one in slot
// 2. Null when fewer are visible or the slot has no object.
GameSceneNPC* GameSceneView::GetVisibleNpc(int n) const {
  for (int i = 0; i < MAX_CHARACTERS; ++i) {
    if (currState.IsNpcHidden(i)) continue;
    if (n-- == 0) return Npc(i);
  }
  return nullptr;
}

// Counts from the state and not from the objects, so it agrees with the numbering of
// GetVisibleNpc.
int GameSceneView::GetNumberOfVisibleCharacters() const {
  int n = 0;
  for (int i = 0; i < MAX_CHARACTERS; ++i)
    if (!currState.IsNpcHidden(i)) ++n;
  return n;
}

// To be called after the characters were added. An unknown name means no zoom, yet the background
// is still blurred.
void GameSceneView::SetZoomInCharacter(const std::string& name) {
  currState.zoomed = FindCharacterIdByName(currState, name);
  currState.filterBlur = true;
}

// ---- the transition ----

float GameSceneView::Anim_ApplyNewSceneView() {
  // t is the time the closing parts need together; they run side by side, so the longest counts.
  // The background's fade-in b and the camera effects c follow one after the other.
  float t = Anim_CloseOldBackground();
  if (prevState.zoomed != currState.zoomed && prevState.zoomed != -1)
    if (GameSceneNPC* npc = Npc(prevState.zoomed)) t = std::max(t, npc->ZoomOut());
  // Set before the filters are closed, which compares the blur flags: otherwise going from a
  // blurred step to a thought would fade the blur out.
  if (currState.filterThought) currState.filterBlur = true;
  t = std::max(t, Anim_CloseSceneFilters());
  // Counted when a new picture appears; a change to no background needs no fade-in time.
  const float b = currState.spBackground != prevState.spBackground && currState.spBackground
                      ? TIME_NEW_BACKGROUND_FADEIN_TIME
                      : 0.0f;
  const float c = CameraEffectTiming::Calc_CameraAnimEffectsTime(currState.cameraEffects);
  // A camera move has to begin from its edge, so the background is put there before the effects
  // run.
  Prepare_CameraAnimEffects();
  // With nothing to close, the opening runs within this call and does not wait for a timer.
  if (t > 0) {
    Invoke("Anim_OpenNewBackground", t, [this] { Anim_OpenNewBackground(); });
    Invoke("Anim_StartSceneFilters", t, [this] { Anim_StartSceneFilters(); });
  } else {
    // The background goes first: it resets the layer's colour, which the black filter may then
    // change, and sets the fade-in flag that BlurIn reads for its length.
    Anim_OpenNewBackground();
    Anim_StartSceneFilters();
  }
  // The routine does the waiting itself and starts once the new background has faded in.
  StartRoutine(Anim_StartCameraAnimEffects(t + b));
  // The moment of the character pass. With a blur closing in 0.7 seconds, the same background and
  // c at 0, it is 0.7.
  const float s = t + b + c;
  if (s > 0)
    Invoke("Anim_SceneAnimNew", s, [this] { Anim_SceneAnimNew(); });
  else
    Anim_SceneAnimNew();
  ++transitionsPlayed;
  // The actor effects start with the character pass, so their time comes on top of s in what the
  // caller is told to wait.
  lastTransitionSeconds = s + CameraEffectTiming::Calc_CameraAnimEffectsTime(currState.npcAnimEffects);
  return lastTransitionSeconds;
}

float GameSceneView::Anim_CloseOldBackground() {
  if (currState.spBackground == prevState.spBackground) return 0;
  // No old picture to fade: the layers are just put back in the middle, ending motion left from
  // before.
  if (!prevState.spBackground) {
    RecenterBackground();
    return 0;
  }
  // Without a background of its own this step, the one held is the old one: it goes once faded.
  if (heldBackground_ == prevState.spBackground) backgroundsToGiveBack_.push_back(std::move(heldBackground_));
  FadeToBlack();
  // Recentring waits until the screen is black, where the jump cannot be seen.
  Invoke("RecenterBackground", TIME_OLD_BACKGROUND_FADEOUT_TIME, [this] { RecenterBackground(); });
  // Held weakly, so that the pending call does not keep the picture alive by itself.
  std::weak_ptr<engine::gfx::Sprite> old = prevState.spBackground;
  Invoke("RemoveFromMemory", TIME_OLD_BACKGROUND_FADEOUT_TIME, [this, old] {
    const SpritePtr sprite = old.lock();
    // The list decides: if GiveBackBackgrounds has emptied it meanwhile, the reference has already
    // gone back and there is nothing to do.
    auto it = std::find(backgroundsToGiveBack_.begin(), backgroundsToGiveBack_.end(), sprite);
    if (!sprite || it == backgroundsToGiveBack_.end()) return;
    AssetCache::GiveBack(*it);
    backgroundsToGiveBack_.erase(it);
  });
  return TIME_OLD_BACKGROUND_FADEOUT_TIME;
}

// Adds to the running size tweens without stopping them. FadeFromBlack, CameraZoomIn and
// CameraZoomOut therefore kill the group before they call it.
void GameSceneView::TweenCameraSize(float to, float seconds, std::function<void()> done) {
  if (!camera) return;
  engine::Ref<engine::world::Camera> cam = camera;
  auto handle = Tween::To(
      camera->GetObject(), [cam] { return cam ? cam->orthographicSize : 0.0f; },
      [cam](float v) {
        if (cam) cam->orthographicSize = v;
      },
      to, seconds);
  // Callers without a follow-up pass nullptr, which must not be registered.
  if (done) handle.OnComplete(std::move(done));
  cameraSize_.Add(handle);
}

void GameSceneView::FadeToBlack() {
  if (spFadeInOutTransition) {
    // Made transparent before it is enabled, so the black picture does not flash up for a frame.
    spFadeInOutTransition->color = {1, 1, 1, 0};
    spFadeInOutTransition->SetEnabled(true);
    fadeTweens_.Kill();
    fadeTweens_.Add(TweenColor(*spFadeInOutTransition, {1, 1, 1, 1}, TIME_OLD_BACKGROUND_FADEOUT_TIME)
                        .SetEase(engine::Ease::OutQuad));
  }
  engine::Ref<engine::world::Camera> cam = camera;
  // The camera runs to size 3.2 while the screen darkens and returns to its resting size at the
  // end, under full black.
  TweenCameraSize(3.2f, TIME_OLD_BACKGROUND_FADEOUT_TIME, [cam] {
    if (cam) cam->orthographicSize = CAMERA_ORTHO_SIZE;
  });
}

void GameSceneView::FadeFromBlack() {
  if (spFadeInOutTransition) {
    engine::Ref<SpriteRenderer> fade = spFadeInOutTransition;
    // Starts from full black whatever the fade before had reached, so the new picture is covered
    // at first.
    fade->color = {1, 1, 1, 1};
    fade->SetEnabled(true);
    fadeTweens_.Kill();
    fadeTweens_.Add(TweenColor(*fade, {1, 1, 1, 0}, TIME_NEW_BACKGROUND_FADEIN_TIME)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete([fade] {
                          // Once transparent the black picture is disabled, so it is not drawn
                          // between fades.
                          if (fade) fade->SetEnabled(false);
                        }));
  }
  // Ends a size tween still under way, then starts from 3.2, the size FadeToBlack runs to, so the
  // opening mirrors the closing.
  cameraSize_.Kill();
  if (camera) camera->orthographicSize = 3.2f;
  TweenCameraSize(CAMERA_ORTHO_SIZE, TIME_NEW_BACKGROUND_FADEIN_TIME, nullptr);
}

void GameSceneView::Anim_OpenNewBackground() {
  if (!sprBackground) return;
  const SpritePtr& next = currState.spBackground;
  // A picture already on the renderer keeps its scale and its blurred copy, which saves making the
  // blur again.
  if (sprBackground->sprite != next) {
    if (!next) {
      sprBackground->sprite = nullptr;
      sprBackground->color = kBlack;
    } else {
      sprBackground->sprite = next;
      sprBackground->color = kWhite;
      const engine::gfx::Texture* texture = next->texture.get();
      const bool hasTexture = texture && texture->width > 0 && texture->height > 0;
      float f = 1;
      if (hasTexture) {
        const engine::Device& device = engine::App::Get().GetDevice();
        const float W = static_cast<float>(device.ScreenWidth()), H = static_cast<float>(device.ScreenHeight());
        const float byHeight = 1035.0f / static_cast<float>(texture->height);
        // The larger factor wins, so the picture falls short neither way. A texture 1000 wide and
        // 1035 high has a height factor of 1. On a 1080 x 1920 screen the width factor is 900 /
        // 1920 x 1.1 x 1080 / 1000 = 0.56, so f is 1; on 1920 x 1080 it is 1.76 and decides. A
        // screen height of 0 leaves the height factor alone.
        const float byWidth = H > 0 ? 900.0f / H * 1.1f * W / static_cast<float>(texture->width) : 0.0f;
        f = std::max(byHeight, byWidth);
      }
      Transform::Of(sprBackground->GetObject()).localScale = {f, f, 1};
      if (sprBackgroundBlurred) {
        // Two to the power of downsample: a value of 2 draws the copy 4 times larger, which makes
        // up for a texture reduced by that much.
        const float d = std::ldexp(1.0f, BlurTextureGen::downsample);
        Transform::Of(sprBackgroundBlurred->GetObject()).localScale = {f * d, f * d, 1};
        // Emptied first, so that if no blur can be made the layer does not keep the copy of the
        // previous background.
        sprBackgroundBlurred->sprite = nullptr;
        if (hasTexture)
          if (std::optional<engine::gfx::Texture> blurred = BlurTextureGen().GenerateBlurredTexture(*texture))
            sprBackgroundBlurred->sprite = engine::gfx::Sprite::Create(
                std::make_shared<const engine::gfx::Texture>(std::move(*blurred)), {0.5f, 0.5f}, 100);
        sprBackgroundBlurred->color = {0, 0, 0, 0};
      }
    }
  }
  // CustomInit leaves the layer inactive, so it is switched on even when the picture did not
  // change.
  if (imgBackground) imgBackground->SetActive(true);
  if (currState.spBackground != prevState.spBackground) {
    // Shortens the blur's fade-in from 0.7 to 0.5 seconds, so that it goes along with the opening
    // of the scene.
    currState.isSceneFadeInEffect = true;
    if (sprBackgroundBlurred) sprBackgroundBlurred->color = kBlack;
    FadeFromBlack();
  }
}

void GameSceneView::RecenterBackground() {
  // Motion has to end before the position is set, or a running tween would write over it at its
  // next update.
  backgroundMotion_.Kill(true);
  blurredMotion_.Kill(true);
  const Vec3 own = Transform::Of(GetObject()).localPosition;
  for (Object* object : {imgBackground.Get(), imgBackgroundBlurred.Get()}) {
    if (!object) continue;
    Transform& t = Transform::Of(*object);
    // z is kept, as it separates the sharp layer from the blurred one. The height is taken from
    // the stage's own local position.
    t.localPosition = {0, own.y, t.localPosition.z};
  }
}

void GameSceneView::CheckScreenSize() {
  const engine::Device& device = engine::App::Get().GetDevice();
  const int w = device.ScreenWidth(), h = device.ScreenHeight();
  if (w == resWidth && h == resHeight) return;
  const bool wasLandscape = isLandscapeMode;
  resWidth = w;
  resHeight = h;
  isLandscapeMode = w > h;
  // Turning from portrait to landscape recentres the background, for example 1080 x 1920 to 1920 x
  // 1080; turning back does not.
  if (isLandscapeMode && !wasLandscape) RecenterBackground();
}

// ---- the character pass ----

void GameSceneView::Anim_SceneAnimNew() {
  // Goes through the slots once, leaving fading copies of old looks, putting on the new ones and
  // bringing in those who enter. Afterwards come the zoom, the drawing order and the speaker's
  // animation, which need the new looks in place.
  const bool effects = currState.npcAnimEffects && AnimationsEnabled();
  for (std::size_t i = 0; i < npcArr.size(); ++i) {
    GameSceneNPC& npc = *npcArr[i];
    const std::string& name = currState.chName[i];
    if (name.empty()) {
      // A hidden character's picture of the step is not shown: its reference goes back.
      SpritePtr unshown = currState.sp[i];
      AssetCache::GiveBack(unshown);
      continue;
    }
    const bool sameName = name == prevState.chName[i];
    if (!npc.isAnim) {
      const SpritePtr shown = npc.GetRendererSprite();
      // The same character with a new picture: a copy of the old one fades out over it. This comes
      // before SetRendererSprite, which gives the old picture's reference back, so the copy can
      // take its own first.
      if (!(shown && shown == currState.sp[i]) && sameName && !npc.fadedOutThisStep)
        DuplicateStaticCharacterToFadeOutPreviousSprite(static_cast<int>(i), true, 2);
    } else if (!sameName) {
      DuplicateStaticCharacterToFadeOutPreviousSprite(static_cast<int>(i), true, 2);
    }
    // Asked before the new picture is put on, because it is the state left by the last step that
    // decides whether the character enters.
    const bool hidden = npc.IsSpriteHidden();
    if (npc.isAnim)
      npc.SetAnimatedCharacter();
    else
      npc.SetRendererSprite(currState.sp[i]);
    // An entering character is brought in by the actor effects if there are some, otherwise by a
    // plain fade.
    if (hidden || !sameName || npc.fadedOutThisStep) {
      if (effects && !currState.npcAnimEffects->empty())
        GoWithActorAnimEffects();
      else
        npc.StartFadeInAnim();
    } else if (effects) {
      GoWithActorAnimEffects();
    }
    // The zoomed character keeps its pose from the step before.
    if (currState.zoomed != -1 && prevState.zoomed != -1 && static_cast<int>(i) == currState.zoomed)
      npc.ZoomInStaticImmediately();
  }

  // A character newly zoomed moves into the pose; it waits for the loop, which puts on the picture
  // to be zoomed.
  if (prevState.zoomed != currState.zoomed && currState.zoomed != -1)
    if (GameSceneNPC* npc = Npc(currState.zoomed)) npc->ZoomInStaticChar();

  // Passes over skeletons and slots that do not exist, so the neighbours of the first or last slot
  // can be named without a check.
  const auto setOrder = [this](int slot, int order) {
    GameSceneNPC* npc = Npc(slot);
    if (npc && !npc->isAnim && npc->spRenderer) npc->spRenderer->sortingOrder = order;
  };
  const int s = FindCharacterIdByName(currState, currState.chFocus);
  if (prevState.numberOfCharacters == 0) {
    GameSceneNPC* speaker = Npc(s);
    if (speaker && !speaker->isAnim) {
      setOrder(s, 1);
      setOrder(s - 1, 0);
      setOrder(s + 1, 0);
    }
  }
  if (currState.numberOfCharacters > 0) {
    const int p = FindCharacterIdByName(prevState, prevState.chFocus);
    GameSceneNPC* before = Npc(p);
    // The focus has moved: the last speaker is about to drop behind the new one, and a copy fading
    // out in front softens that change.
    if (s != -1 && p != s && before && Npc(s) && !prevState.IsNpcHidden(p) && !before->IsSpriteHidden())
      DuplicateStaticCharacterToFadeOutPreviousSprite(p, false, 2);
    GameSceneNPC* speaker = Npc(s);
    if (speaker && !speaker->isAnim) {
      // The speaker's picture is drawn over the others. The fading copies have order 2 and so lie
      // above them all.
      for (int i = 0; i < static_cast<int>(npcArr.size()); ++i) setOrder(i, i == s ? 1 : 0);
    }
  }

  currState.face = NormalisedFace(currState.face);
  // Cleared first, so that after a picture character or no speaker StopSpeakAnimation has nothing
  // to act on.
  currentSpeakAnimCharacter = nullptr;
  if (GameSceneNPC* speaker = Npc(s); speaker && speaker->isAnim)
    currentSpeakAnimCharacter = speaker->SetAnimationName(currState.face + "_speak");
}

// Leaves a copy of the slot's look in front of it, which fades out and removes itself. Under the
// panel the copy stays where it was; under the character's own object it follows that character's
// motion.
void GameSceneView::DuplicateStaticCharacterToFadeOutPreviousSprite(int slot, bool parentIsPanel, int newSortingOrder) {
  GameSceneNPC* npc = Npc(slot);
  if (!npc) return;
  engine::Scene& scene = GetScene();
  if (!npc->isAnim) {
    // The old picture is taken from the previous state; without one there is nothing to fade.
    const SpritePtr& old = prevState.sp[static_cast<std::size_t>(slot)];
    if (!npc->imgCharacter || !npc->spRenderer || !old) return;
    Object& original = *npc->imgCharacter;
    Object* parent = parentIsPanel ? charactersPanel.Get() : &npc->spRenderer->GetObject();
    Object& copy = CopyAlone(original, parent);
    const Vec3 at = Transform::WorldPositionOf(original);
    // Set in world space because the copy's parent may differ from the original's; 0.2 nearer the
    // camera puts it in front.
    Transform::Of(copy).SetWorldPosition({at.x, at.y, at.z - 0.2f});
    auto* renderer = copy.GetComponent<SpriteRenderer>();
    if (!renderer) return;
    SpritePtr shown = old;
    // The copy takes a reference of its own, since the character may give its one back while the
    // copy is still visible. It is returned when the fade ends.
    if (AssetCache::HasInstance()) AssetCache::Instance().IncRefCntSprite(shown);
    renderer->sprite = shown;
    renderer->color = kWhite;
    renderer->sortingOrder = newSortingOrder;
    Object* copyObject = &copy;
    TweenColor(*renderer, {1, 1, 1, 0}, ON_PLAN_CHARACTER_FOCUS_Z_ORDER_TRANSITION)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([shown, copyObject]() mutable {
          AssetCache::GiveBack(shown);
          copyObject->GetScene().Destroy(*copyObject);
        });
    return;
  }
  engine::skeleton::SkeletonAnimation* skeleton = npc->animCharacter.Get();
  if (!skeleton) return;
  Object& original = skeleton->GetObject();
  Object* parent = parentIsPanel ? charactersPanel.Get() : &original;
  Object& copy = CopyAlone(original, parent);
  const Vec3 at = Transform::WorldPositionOf(original);
  Transform::Of(copy).SetWorldPosition({at.x, at.y, at.z - 0.2f});
  engine::Ref<engine::skeleton::SkeletonAnimation> copied = copy.GetComponent<engine::skeleton::SkeletonAnimation>();
  Object* copyObject = &copy;
  // Without a skeleton there is no alpha to fade, and no tween's end to remove the copy, so it
  // goes now.
  if (!copied) {
    scene.Destroy(copy);
    return;
  }
  Tween::To(
      copy, [copied] { return copied ? copied->alpha : 0.0f; },
      [copied](float a) {
        if (copied) copied->alpha = a;
      },
      0.0f, ANIM_TIME_CHARACTER_FADE_OUT)
      .OnComplete([copyObject] {
        copyObject->SetParent(nullptr);
        copyObject->GetScene().Destroy(*copyObject);
      });
}

void GameSceneView::StopSpeakAnimation() {
  try {
    engine::skeleton::SkeletonAnimation* skeleton = currentSpeakAnimCharacter.Get();
    if (!skeleton) return;
    // "happy_speak" goes back to "happy", looping; an animation without "_speak" in its name keeps
    // playing as it is.
    const std::string name = skeleton->AnimationName();
    const std::size_t at = name.find("_speak");
    if (at != std::string::npos) skeleton->SetAnimation(name.substr(0, at), true);
  } catch (const std::exception&) {
    // Going back to the still animation is a nicety: nothing stops the step for it.
  }
}

// ---- filters ----

void GameSceneView::ResetSceneFilters() {
  // Switches the effects off at once, without fades. The filter flags of the two states are not
  // touched here.
  if (sprBackground) sprBackground->color = kWhite;
  if (sprBackgroundBlurred) sprBackgroundBlurred->color = kWhite;
  if (camera) {
    engine::world::ImageEffects& fx = camera->effects;
    fx.grayscale = false;
    fx.sepiaTone = false;
    // The curves stay in their slots and are just disabled, so a later step can enable them again.
    for (auto& curves : fx.colorCurves) curves.enabled = false;
    fx.blur = false;
  }
  if (sprBlood) sprBlood->SetEnabled(false);
  if (sprBrokenGlass) sprBrokenGlass->SetEnabled(false);
}

// Ends the filters that need time to go and returns how long the opening has to wait. The
// remaining ones are switched off in Anim_StartSceneFilters.
float GameSceneView::Anim_CloseSceneFilters() {
  float t = 0;
  if (prevState.filterBlur && !currState.filterBlur) t = BlurOut();
  if (prevState.filterTrauma && !currState.filterTrauma) {
    // The repeating call is pending under this name, so cancelling it breaks the chain. The reset
    // then comes after 0.7 seconds, when the last shake's tweens of 0.25 and 0.5 seconds have run
    // out.
    CancelInvoke("TraumaEffect");
    Invoke("CancelTraumaEffect", 0.7, [this] { CancelTraumaEffect(); });
    t = std::max(t, 0.7f);
  }
  if (prevState.filterDrunk && !currState.filterDrunk) {
    CancelInvoke("DrunkEffect");
    // The sway begins one second after the filter opens; if the step ends sooner, its start is
    // still pending and would set the sway going afterwards.
    CancelInvoke("InitDrunkEffect");
    Invoke("CancelDrunkEffect", 0.5, [this] { CancelDrunkEffect(); });
    // The drunk filter brought its own blur in, so it takes it out as well.
    BlurOut();
    t = std::max(t, 0.7f);
  }
  return t;
}

// Switching off also lets the overlay's picture go, and it is loaded anew at the next switching
// on. A missing picture is logged and leaves the overlay empty.
void GameSceneView::EnableOverlay(SpriteRenderer* overlay, bool on, const char* picture) {
  if (!overlay) return;
  overlay->SetEnabled(on);
  if (!on) {
    GfxHelper::DestroyResSpriteRender(*overlay);
    return;
  }
  overlay->sprite = engine::Resources::Load(picture);
  if (!overlay->sprite) {
    engine::Log::Warning(std::string("the stage's overlay picture is missing: ") + picture);
    return;
  }
  GfxHelper::ResizeSprite(*overlay, false);
  // Sized for the resting view, not for a camera caught in a fade's zoom.
  if (camera && camera->orthographicSize > 0) {
    engine::Vec3& scale = Transform::Of(overlay->GetObject()).localScale;
    // With the camera at half its resting size k is 2, which doubles an overlay fitted to that
    // smaller view.
    const float k = CAMERA_ORTHO_SIZE / camera->orthographicSize;
    scale.x *= k;
    scale.y *= k;
  }
}

// Touches a filter when its flag differs between the two states, so one that goes on over several
// steps is neither restarted nor faded again.
void GameSceneView::Anim_StartSceneFilters() {
  const GameSceneViewState& was = prevState;
  const GameSceneViewState& now = currState;
  engine::world::ImageEffects* fx = camera ? &camera->effects : nullptr;
  // Does nothing without a camera or for a slot that does not exist.
  const auto curves = [fx](std::size_t set, bool on) {
    if (fx && set < fx->colorCurves.size()) fx->colorCurves[set].enabled = on;
  };
  if (was.filterBlack != now.filterBlack) {
    if (imgBackground) imgBackground->SetActive(true);
    const engine::Color c = now.filterBlack ? kBlack : kWhite;
    if (sprBackground) {
      sprBackground->color = c;
      sprBackground->GetObject().SetActive(true);
    }
    if (sprBackgroundBlurred) sprBackgroundBlurred->color = c;
  }
  if (was.filterBlackAndWhite != now.filterBlackAndWhite && fx) fx->grayscale = now.filterBlackAndWhite;
  if (was.filterFlashback != now.filterFlashback) {
    if (fx) fx->sepiaTone = now.filterFlashback;
    curves(kCurvesFlashback, now.filterFlashback);
  }
  // Just the switching on is done here; BlurOut has already run from Anim_CloseSceneFilters.
  if (was.filterBlur != now.filterBlur && now.filterBlur) BlurIn();
  if (was.filterBlood != now.filterBlood) {
    EnableOverlay(sprBlood.Get(), now.filterBlood, kBloodPicture);
    curves(kCurvesBlood, now.filterBlood);
  }
  if (was.filterBrokenGlass != now.filterBrokenGlass)
    EnableOverlay(sprBrokenGlass.Get(), now.filterBrokenGlass, kBrokenGlassPicture);
  if (was.filterTrauma != now.filterTrauma) {
    if (fx) fx->blur = now.filterTrauma;
    // The first shake comes half a second after the blur effect is switched on.
    if (now.filterTrauma) RepeatInvoke("TraumaEffect", 0.5f, &GameSceneView::TraumaEffect);
  }
  if (was.filterDrunk != now.filterDrunk && now.filterDrunk) {
    BlurIn();
    // One second is longer than either length of BlurIn, so the blur is fully in before
    // DrunkEffect starts to change its strength.
    Invoke("InitDrunkEffect", 1.0, [this] { InitDrunkEffect(); });
  }
}

// Runs fn again and again until the name is cancelled, the first time after the given seconds. The
// name is kept as a bare pointer, so it has to outlive the chain, as a literal does.
void GameSceneView::RepeatInvoke(const char* name, float seconds, void (GameSceneView::*fn)()) {
  Invoke(name, seconds, [this, name, seconds, fn] {
    // The next round is armed before fn runs, so fn could end the chain by cancelling its name.
    RepeatInvoke(name, seconds, fn);
    (this->*fn)();
  });
}

float GameSceneView::BlurIn() {
  const float seconds = currState.isSceneFadeInEffect ? 0.5f : 0.7f;
  if (!sprBackgroundBlurred) return seconds;
  // Made transparent before the layer is activated, so the blurred picture does not show at full
  // strength for a moment.
  sprBackgroundBlurred->color = {1, 1, 1, 0};
  blurredFade_.Kill();
  blurredFade_.Add(TweenColor(*sprBackgroundBlurred, {1, 1, 1, 1}, seconds));
  if (imgBackgroundBlurred) imgBackgroundBlurred->SetActive(true);
  return seconds;
}

float GameSceneView::BlurOut() {
  constexpr float kSeconds = 0.7f;
  if (sprBackgroundBlurred) {
    blurredFade_.Kill();
    // Fades from the strength the layer has now. The delayed call switches the object off after
    // the same time.
    blurredFade_.Add(TweenColor(*sprBackgroundBlurred, {1, 1, 1, 0}, kSeconds));
  }
  Invoke("HideBlurredBack", kSeconds, [this] { HideBlurredBack(); });
  return kSeconds;
}

void GameSceneView::HideBlurredBack() {
  if (imgBackgroundBlurred) imgBackgroundBlurred->SetActive(false);
}

// Adds motion without stopping what is there. Its callers run every 0.5 or 0.33 seconds and pass
// 0.25, so one round is over before the next begins.
void GameSceneView::TweenBackgroundLocal(Vec2 background, Vec2 blurred, float seconds) {
  if (imgBackground) {
    backgroundMotion_.Add(TweenAxis(*imgBackground, 0, false, background.x, seconds));
    backgroundMotion_.Add(TweenAxis(*imgBackground, 1, false, background.y, seconds));
  }
  if (imgBackgroundBlurred) {
    blurredMotion_.Add(TweenAxis(*imgBackgroundBlurred, 0, false, blurred.x, seconds));
    blurredMotion_.Add(TweenAxis(*imgBackgroundBlurred, 1, false, blurred.y, seconds));
  }
}

void GameSceneView::SetBackgroundPosition(float x, float y) {
  for (Object* object : {imgBackground.Get(), imgBackgroundBlurred.Get()}) {
    if (!object) continue;
    Transform& t = Transform::Of(*object);
    t.localPosition = {x, y, t.localPosition.z};
  }
}

// One shake: a random blur strength from 0 to 3 and a shift of at most 0.12 units either way. Both
// layers get the same shift, so the blurred copy stays over the sharp one.
void GameSceneView::TraumaEffect() {
  engine::Random& random = GetScene().GetRandom();
  const float blurSize = random.Range(0.0f, 3.0f);
  if (camera) {
    engine::Ref<engine::world::Camera> cam = camera;
    traumaBlur_.Add(Tween::To(
        camera->GetObject(), [cam] { return cam ? cam->effects.blurSize : 0.0f; },
        [cam](float v) {
          if (cam) cam->effects.blurSize = v;
        },
        blurSize, 0.5f));
  }
  const float x = random.Range(-0.12f, 0.12f);
  const float y = random.Range(-0.12f, 0.12f);
  TweenBackgroundLocal({x, y}, {x, y}, 0.25f);
}

void GameSceneView::CancelTraumaEffect() {
  // Stopped without completing, since the position is set directly afterwards; a tween left
  // running would move the layers away again.
  backgroundMotion_.Kill();
  blurredMotion_.Kill();
  SetBackgroundPosition(0, 0);
}

void GameSceneView::InitDrunkEffect() {
  // The resting places are noted once. Each sway is measured from them and not from the current
  // place, so the characters do not wander off.
  for (std::size_t i = 0; i < npcArr.size() && i < drunkCharacterLocation.size(); ++i)
    if (npcArr[i]->imgCharacter) drunkCharacterLocation[i] = Transform::Of(*npcArr[i]->imgCharacter).localPosition;
  RepeatInvoke("DrunkEffect", 0.33f, &GameSceneView::DrunkEffect);
}

void GameSceneView::DrunkEffect() {
  engine::Random& random = GetScene().GetRandom();
  if (sprBackgroundBlurred) {
    blurredFade_.Kill();
    blurredFade_.Add(TweenColor(*sprBackgroundBlurred, {1, 1, 1, random.Range(0.0f, 1.0f)}, 0.3f));
  }
  const float bx = random.Range(-0.12f, 0.12f), by = random.Range(-0.12f, 0.12f);
  // The blurred copy gets its own, wider shift of up to 0.3 units, so the two layers drift apart
  // and the view seems doubled.
  const float rx = random.Range(-0.3f, 0.3f), ry = random.Range(-0.3f, 0.3f);
  TweenBackgroundLocal({bx, by}, {rx, ry}, 0.25f);
  // One shift for all the pictures: they sway together and keep their distances. Skeletons are
  // left out.
  const float dx = random.Range(-0.12f, 0.12f), dy = random.Range(-0.12f, 0.12f);
  for (std::size_t i = 0; i < npcArr.size() && i < drunkCharacterLocation.size(); ++i) {
    Object* picture = npcArr[i]->imgCharacter.Get();
    if (!picture || npcArr[i]->isAnim) continue;
    // 0.3 seconds ends just before the next round at 0.33.
    TweenAxis(*picture, 0, false, drunkCharacterLocation[i].x + dx, 0.3f);
    TweenAxis(*picture, 1, false, drunkCharacterLocation[i].y + dy, 0.3f);
  }
}

// Both shakes end alike: the background and its copy back at once; the characters stay where the sway left them.
void GameSceneView::CancelDrunkEffect() { CancelTraumaEffect(); }

// ---- camera effects ----

void GameSceneView::Prepare_CameraAnimEffects() {
  if (!currState.cameraEffects || !AnimationsEnabled()) return;
  for (const GameContent::CameraEffect& effect : *currState.cameraEffects) {
    if (effect.action != "move") continue;
    if (effect.params) {
      const std::string& direction = effect.params->direction;
      // The opposite edge from where PanTarget leads: "left_to_right" starts at 6 and ends at -6.
      // NaN stands for a direction without a starting edge.
      const float x = direction == "left_to_right" ? 6.0f : direction == "right_to_left" ? -6.0f : NAN;
      if (!std::isnan(x)) {
        SetWorldX(imgBackground.Get(), x);
        SetWorldX(imgBackgroundBlurred.Get(), x);
      }
    }
    // The first move alone sets the starting place; later ones go on from wherever the background
    // is by then.
    return;
  }
}

namespace {

// Where a camera "move" takes the background: none for a direction that does not pan.
std::optional<float> PanTarget(const std::optional<GameContent::CameraEffectParams>& params) {
  if (!params) return std::nullopt;
  const std::string& direction = params->direction;
  if (direction == "center") return 0.0f;
  if (direction == "left_to_right") return -6.0f;
  if (direction == "right_to_left") return 6.0f;
  // Maps 0 to 100 percent onto -6 to 6: 25 gives 25 x 12 / 100 - 6 = -3, and 50 gives the middle,
  // 0. A number that does not read counts as 0 and leads to -6.
  if (!direction.empty() && direction.back() == '%')
    return static_cast<float>(CameraEffectTiming::ReadUnitNumber(direction).value_or(0)) * 12.0f / 100.0f - 6.0f;
  return std::nullopt;
}

} // namespace

engine::Routine GameSceneView::Anim_StartCameraAnimEffects(float fWait) {
  // The state is looked at after the wait, so the effects are those of the step current at that
  // time.
  co_await engine::Seconds(fWait);
  if (!currState.cameraEffects || !AnimationsEnabled()) co_return;
  for (std::size_t i = 0;; ++i) {
    // Fetched again for each effect and held locally: the step may change during a wait, and the
    // effect referred to below must outlive the waits of this round. A step without effects ends
    // the routine.
    const GamePlayScreenState::ContentList<GameContent::CameraEffect> list = currState.cameraEffects;
    if (!list || i >= list->size()) co_return;
    const GameContent::CameraEffect& effect = (*list)[i];
    const float d = CameraEffectTiming::GetAnimSpeedParam(effect.params);
    if (effect.action == "move") {
      if (const std::optional<float> x = PanTarget(effect.params)) {
        // World x, the same space in which Prepare_CameraAnimEffects set the start. Both layers
        // pan together.
        if (imgBackground) backgroundMotion_.Add(TweenAxis(*imgBackground, 0, true, *x, d));
        if (imgBackgroundBlurred) blurredMotion_.Add(TweenAxis(*imgBackgroundBlurred, 0, true, *x, d));
      }
      // The time passes even for a direction that does not pan, so that the effects after it keep
      // their place.
      co_await engine::Seconds(d);
    } else if (effect.action == "wait" && effect.params) {
      // A number that does not read counts as one second.
      co_await engine::Seconds(CameraEffectTiming::ReadUnitNumber(effect.params->seconds).value_or(1));
    } else if (effect.action == "zoom") {
      if (effect.params) {
        // A percentage of 0 or one that does not read gives no size: the camera stays, the wait is kept.
        const int n = CameraEffectTiming::ReadUnitNumber(effect.params->percent).value_or(0);
        // The size goes against the percentage: 200 gives half the resting size, a closer view,
        // and 50 gives double.
        if (n > 0) TweenCameraSize(100.0f / static_cast<float>(n) * CAMERA_ORTHO_SIZE, d, nullptr);
      }
      co_await engine::Seconds(d);
    } else if (effect.action == "appear") {
      co_await engine::Seconds(d);
    }
  }
}

void GameSceneView::CameraZoomIn() {
  // The configuration can switch this zoom off; without a payload it stays on.
  if (const AppData::Payload* payload = StartupPayload(); payload && !payload->config.gameplay.zoom.npc.auto_) return;
  if (!camera) return;
  cameraSize_.Kill();
  TweenCameraSize(CAMERA_ORTHO_SIZE / 1.26f, cameraZoomSpeed, nullptr);
  Object& cam = camera->GetObject();
  cameraPlace_.Kill();
  cameraPlace_.Add(TweenAxis(cam, 1, true, 1.5f, cameraZoomSpeed));
  GameSceneNPC* speaker = Npc(FindCharacterIdByName(currState, currState.chFocus));
  if (speaker && speaker->imgCharacter) {
    // The camera follows the speaker sideways by at most 2.4 units: one standing at 3.6 draws it
    // to 2.4. Without a picture object to follow, x stays where it is.
    const float x = std::clamp(Transform::Of(*speaker->imgCharacter).localPosition.x, -2.4f, 2.4f);
    cameraPlace_.Add(TweenAxis(cam, 0, true, x, cameraZoomSpeed));
  }
}

// Takes size, height and sideways place back to rest, under the same switch as CameraZoomIn.
// Killing both groups first lets it interrupt a zoom still under way.
void GameSceneView::CameraZoomOut() {
  if (const AppData::Payload* payload = StartupPayload(); payload && !payload->config.gameplay.zoom.npc.auto_) return;
  if (!camera) return;
  cameraSize_.Kill();
  TweenCameraSize(CAMERA_ORTHO_SIZE, cameraZoomSpeed, nullptr);
  Object& cam = camera->GetObject();
  cameraPlace_.Kill();
  cameraPlace_.Add(TweenAxis(cam, 1, true, 0, cameraZoomSpeed));
  cameraPlace_.Add(TweenAxis(cam, 0, true, 0, cameraZoomSpeed));
}

// ---- actor effects ----

void GameSceneView::GoWithActorAnimEffects() {
  // The character pass may call this for several slots, but the effects belong to the focused
  // character and must not start twice. The step counts as used even if no one has the focus.
  if (actorEffectsStep_ == step_) return;
  actorEffectsStep_ = step_;
  const int slot = FindCharacterIdByName(currState, currState.chFocus);
  if (slot != -1) StartRoutine(Anim_StartNPCAnimEffects(slot));
}

// Plays the focused character's effects in order, giving each its full time;
// Anim_ApplyNewSceneView has counted that time into the length it returned.
engine::Routine GameSceneView::Anim_StartNPCAnimEffects(int npcIndex) {
  if (!currState.npcAnimEffects || !AnimationsEnabled()) co_return;
  for (std::size_t i = 0;; ++i) {
    const GamePlayScreenState::ContentList<GameContent::CameraEffect> list = currState.npcAnimEffects;
    if (!list || i >= list->size()) co_return;
    const GameContent::CameraEffect& effect = (*list)[i];
    const float d = CameraEffectTiming::GetAnimSpeedParam(effect.params);
    const std::string direction = effect.params ? effect.params->direction : std::string();
    // Looked up again for each effect, because the character may have been removed during a wait.
    // The waits go on without it.
    GameSceneNPC* npc = Npc(npcIndex);
    if (effect.action == "move") {
      if (npc) npc->AnimNPC_Move(direction, d, GameSceneNPC::ANIM_ACTION_MOVE);
      co_await engine::Seconds(d);
    } else if (effect.action == "wait" && effect.params) {
      co_await engine::Seconds(CameraEffectTiming::ReadUnitNumber(effect.params->seconds).value_or(1));
    } else if (effect.action == "zoom") {
      if (npc) npc->AnimNPC_Zoom(effect.params, d);
      co_await engine::Seconds(d);
    } else if (effect.action == "appear") {
      if (npc) npc->AnimNPC_Appear(direction, d);
      co_await engine::Seconds(d);
    } else if (effect.action == "disappear") {
      if (npc) npc->AnimNPC_Disappear(direction, d);
      co_await engine::Seconds(d);
    }
  }
}

} // namespace fk
