/*
 * Puts one actor slot of the stage on screen, as a still picture or as a skeletal animation, and
 * fades, moves and zooms it. Reinit stores the step's values, Init works out the resting place,
 * then SetRendererSprite or SetAnimatedCharacter supplies what is shown and StartFadeInAnim brings
 * it in. Init comes before the last two because they use the base place it stores. isAnim picks
 * the branch in nearly every method, and a part that was not built is skipped. Tweens go into
 * groups so that a later effect can stop them, while holdsPicture_ and fadingPicture_ track which
 * cached pictures must still be given back.
 */
#include "story/GameSceneNPC.h"

#include <algorithm>
#include <stdexcept>

#include "core/AssetCache.h"
#include "core/ErrorReporting.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "story/BaseGameWrapper.h"
#include "story/CameraEffectTiming.h"
#include "story/GameSceneView.h"

namespace fk {

using engine::Object;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
using engine::world::Transform;

// ---- TweenGroup ----

void TweenGroup::Add(engine::TweenHandle handle) {
  // Finished tweens are dropped on each add, so a long-lived group does not keep growing.
  std::erase_if(handles_, [](const engine::TweenHandle& h) { return !h.IsActive(); });
  handles_.push_back(handle);
}

// Walking a local list also keeps the loop valid when a completion calls Add, which erases from
// and appends to handles_.
void TweenGroup::Kill(bool complete) {
  // A completion may start tweens of the same group: those stay.
  std::vector<engine::TweenHandle> running = std::move(handles_);
  handles_.clear();
  for (const engine::TweenHandle& h : running) h.Kill(complete);
}

bool TweenGroup::AnyActive() const {
  return std::any_of(handles_.begin(), handles_.end(), [](const engine::TweenHandle& h) { return h.IsActive(); });
}

namespace {

// 0 is x, 1 is y and anything else is z. The result is a reference, so the same helper serves
// reading and writing.
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Tweens of an object's world or local placement, read and written through its Transform when they step (the
// object may be gone by then: the tween is bound to it and stops).
engine::TweenHandle TweenWorldAxis(Object& object, int axis, float to, float seconds) {
  Object* target = &object;
  return Tween::To(
      object,
      [target, axis] {
        Vec3 p = Transform::WorldPositionOf(*target);
        return Axis(p, axis);
      },
      [target, axis](float v) {
        // The whole position is read again at each step and just one axis replaced, so an x tween
        // and a y tween can run on the same object without undoing each other.
        Transform& t = Transform::Of(*target);
        Vec3 p = t.WorldPosition();
        Axis(p, axis) = v;
        t.SetWorldPosition(p);
      },
      to, seconds);
}

// Works on the local scale and leaves z as it is.
engine::TweenHandle TweenScaleXY(Object& object, Vec2 to, float seconds) {
  Object* target = &object;
  return Tween::To(
      object,
      [target] {
        const Vec3 s = Transform::Of(*target).localScale;
        return Vec2{s.x, s.y};
      },
      [target](Vec2 v) {
        Transform& t = Transform::Of(*target);
        t.localScale.x = v.x;
        t.localScale.y = v.y;
      },
      to, seconds);
}

// Takes the part after the last slash and cuts it at the last dot: "a/b/hero.v2.png" gives
// "hero.v2". Without a slash the whole string is used, and without a dot nothing is cut.
std::string BaseName(const std::string& url) {
  std::string name = url.substr(url.find_last_of('/') == std::string::npos ? 0 : url.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// ---- GameSceneNPC ----

GameSceneNPC::GameSceneNPC(GameSceneView& stage, SpritePtr sprite, std::string characterName, int npcId, bool anim,
                           std::string animation, std::shared_ptr<const GameContent::Asset1> asset)
    : gameSceneView(&stage) {
  Reinit(std::move(sprite), std::move(characterName), npcId, anim, std::move(animation), std::move(asset));
}

GameSceneNPC::~GameSceneNPC() = default;

// Also reuses a slot for its next occupant. The step values change at once while the scene objects
// of the previous occupant stay, so until AnimNPC_FadeOut1 runs, isAnim may describe a different
// kind of actor than the one on screen. The sprite is just stored here; SetRendererSprite shows
// it.
void GameSceneNPC::Reinit(SpritePtr sprite, std::string characterName, int npcId, bool anim, std::string animation,
                          std::shared_ptr<const GameContent::Asset1> asset) {
  sp = std::move(sprite);
  chName = std::move(characterName);
  isAnim = anim;
  npc_id = npcId;
  animationName = std::move(animation);
  animAsset = std::move(asset);
  fadedOutThisStep = false;
  if (isAnim) {
    // The picture path below leaves its own height in this field, so the pivot height is put back
    // unless a skeleton already stands there.
    if (!animCharacter) baseLocAnimCharacter_y = ANIM_CHARACTER_PIVOT_Y_ADJUST;
    return;
  }
  // The picture object is copied from the template once and then kept for later occupants, with
  // its current place and scale.
  if (imgCharacter) return;
  Object* templ = gameSceneView->imgCharacterToInstantiate.Get();
  Object* panel = gameSceneView->charactersPanel.Get();
  // Without a template or panel the slot stays empty; the other methods test imgCharacter and
  // spRenderer before using them.
  if (!templ || !panel) return;
  Object& copy = gameSceneView->GetScene().Instantiate(*templ, panel);
  copy.SetName("Character");
  const Vec3 at = Transform::WorldPositionOf(*templ);
  const float f = gameSceneView->NpcScaleFactor();
  // A scale factor below 1 lowers the actor: 0.8 gives (1 - 0.8) * -2.5 = -0.5, and 1 leaves the
  // height unchanged.
  const float y = gameSceneView->NpcPositionY() + (1 - f) * -2.5f;
  Transform& place = Transform::Of(copy);
  place.SetWorldPosition({at.x, y, at.z});
  place.localScale = gameSceneView->baseAnimScale;
  imgCharacter = &copy;
  spRenderer = copy.GetComponent<engine::world::SpriteRenderer>();
  if (!spRenderer) spRenderer = &copy.AddComponent<engine::world::SpriteRenderer>();
  spRenderer->sortingOrder = GameSceneView::kOrderPicture;
  baseLocAnimCharacter_y = y;
}

// Evens out pictures of different pixel heights by scaling against a height of 1500: a texture
// 3000 high gets half of f, one 750 high gets twice f. With no usable texture the result is f
// alone.
float GameSceneNPC::PictureScale() const {
  const float f = gameSceneView->NpcScaleFactor() * GameSceneView::SCALE_CHARACTERS_FACTOR;
  const engine::gfx::Sprite* shown = spRenderer ? spRenderer->sprite.get() : nullptr;
  // A texture of zero height counts as none.
  if (!shown || !shown->texture || shown->texture->width <= 0 || shown->texture->height <= 0) return f;
  return f * 1500.0f / static_cast<float>(shown->texture->height);
}

// The object that motion applies to for the current kind, or null while that object does not
// exist.
Object* GameSceneNPC::MovingObject() const {
  if (isAnim) return animCharacter ? &animCharacter->GetObject() : nullptr;
  return imgCharacter.Get();
}

// fPosition counts in steps of distanceBetweenCharacters, with 0 at x = 0. In the "room" layout a
// picture gets a fixed local place instead and a skeleton slides along x; baseLocCharacter is not
// touched there.
void GameSceneNPC::Init(float fPosition, const std::string& gameplayUI) {
  const float x = gameSceneView->distanceBetweenCharacters * fPosition;
  if (gameplayUI == "room") {
    isRoomGamePlay = true;
    if (!isAnim) {
      if (imgCharacter) {
        Transform& place = Transform::Of(*imgCharacter);
        place.localPosition = {4.5f, -0.5f, -3};
        const float s = GameSceneView::STATIC_CHARACTER_BASE_SCALE;
        place.localScale = {s, s, s};
      }
    } else if (animCharacter) {
      motion_.Add(TweenWorldAxis(animCharacter->GetObject(), 0, x, GameSceneView::ON_PLAN_CHANGE_CHARACTERS_MOVE_TIME));
    }
    return;
  }
  const float f = gameSceneView->NpcScaleFactor();
  const Object* templ = gameSceneView->imgCharacterToInstantiate.Get();
  const Vec3 t = templ ? Transform::WorldPositionOf(*templ) : Vec3{0, 0, 0};
  // This is the resting place, not the current one: StartFadeInAnim puts the picture here, ZoomOut
  // returns to its height, and AnimNPC_Move takes its z.
  baseLocCharacter = {x, t.y + (1 - f) * -2.5f, t.z};
  // A skeleton that is built later misses this slide and gets its x directly in
  // SetAnimatedCharacter.
  if (Object* moving = MovingObject())
    motion_.Add(TweenWorldAxis(*moving, 0, x, GameSceneView::ON_PLAN_CHANGE_CHARACTERS_MOVE_TIME));
}

// Takes over the caller's hold on the sprite, so each path either keeps that hold or gives it
// back. The slot itself keeps at most one hold, recorded in holdsPicture_.
void GameSceneNPC::SetRendererSprite(SpritePtr sprite) {
  if (!spRenderer) {
    AssetCache::GiveBack(sprite);
    return;
  }
  if (spRenderer->sprite == sprite) {
    // The picture is already shown. If the slot still holds it, the caller's hold is one too many;
    // if a fade-out has taken the slot's hold, the new one is kept.
    if (holdsPicture_) AssetCache::GiveBack(sprite);
  } else {
    // A first picture starts transparent and waits for a fade-in. A picture that replaces another
    // keeps the alpha of the moment.
    if (!spRenderer->sprite) spRenderer->color = {1, 1, 1, 0};
    SpritePtr old = std::move(spRenderer->sprite);
    // After AnimNPC_FadeOut1 the old picture's hold belongs to fadingPicture_, so it must not be
    // given back a second time here.
    if (holdsPicture_) AssetCache::GiveBack(old);
    spRenderer->sprite = sprite;
  }
  holdsPicture_ = spRenderer->sprite != nullptr;
  spRenderer->GetObject().SetActive(true);
}

GameSceneNPC::SpritePtr GameSceneNPC::GetRendererSprite() const { return spRenderer ? spRenderer->sprite : nullptr; }

// Builds the skeleton from three files that must already be in the cache: picture, atlas text and
// skeleton data. Any standard exception ends in a log line and a soft error report, not in the
// caller, and animCharacter then stays null. Does nothing when a skeleton exists.
void GameSceneNPC::SetAnimatedCharacter() {
  if (animCharacter) return;
  BaseGameWrapper* wrapper = gameSceneView->wrapper;
  // Called just when a message needs it, so a normal build does not pay for describing the game
  // state.
  const auto position = [wrapper] {
    return wrapper ? ErrorReporting::BuildSoftError_GameInfo(wrapper->GetGameWrapperState()) : std::string();
  };
  try {
    if (!animAsset) throw std::runtime_error("no files");
    const std::optional<std::string> pictureUrl = animAsset->FindFileByKey("sprite");
    const std::optional<std::string> atlasUrl = animAsset->FindFileByKey("atlas_text");
    const std::optional<std::string> dataUrl = animAsset->FindFileByKey("resource");
    if (!pictureUrl || !atlasUrl || !dataUrl) throw std::runtime_error("a file is missing");
    if (!AssetCache::HasInstance()) throw std::runtime_error("no asset cache");
    AssetCache& cache = AssetCache::Instance();
    auto texture = cache.LoadImage(*pictureUrl);
    const std::optional<std::string> atlasText = cache.GetTextAsset(*atlasUrl);
    const std::optional<std::string> dataText = cache.GetTextAsset(*dataUrl);
    if (!texture || !atlasText || !dataText) throw std::runtime_error("a file is not in the cache");
    // This check only warns; whether the data can be used is decided by the Read below.
    if (AssetCache::CheckIfNotValidJSON(*dataText))
      engine::Log::Warning("Skeleton JSON seems to be invalid. Game: " + position());

    auto asset = std::make_shared<engine::skeleton::SkeletonDataAsset>();
    std::string error;
    std::optional<engine::skeleton::Atlas> atlas = engine::skeleton::Atlas::Parse(*atlasText, &error);
    if (!atlas) throw std::runtime_error("atlas: " + error);
    std::optional<engine::skeleton::SkeletonData> data = engine::skeleton::SkeletonData::Read(*dataText, 0.01f, &error);
    if (!data) throw std::runtime_error("skeleton: " + error);
    asset->atlas = std::move(*atlas);
    asset->data = std::move(*data);
    // The one material's texture, named as the atlas names its page.
    const std::string textureName = engine::skeleton::TextureNameOf(*pictureUrl);
    // One entry per page, in page order. A page with another name gets null rather than being
    // skipped, so the indices of the two lists stay aligned.
    for (const engine::skeleton::AtlasPage& page : asset->atlas.pages)
      asset->pageTextures.push_back(page.textureName == textureName ? texture : nullptr);

    Object* panel = gameSceneView->charactersPanel.Get();
    Object& object = gameSceneView->GetScene().CreateObject(BaseName(*pictureUrl), panel);
    auto& skeleton = object.AddComponent<engine::skeleton::SkeletonAnimation>();
    if (!skeleton.Initialize(asset, "default", &error)) {
      // The object is already in the scene and the catch block cannot reach it, so it has to be
      // removed before the throw.
      object.GetScene().Destroy(object);
      throw std::runtime_error(error);
    }
    skeleton.SetToSetupPose();
    skeleton.SetAnimation("stay", true);
    skeleton.sortingOrder = GameSceneView::kOrderSkeleton;
    Transform& place = Transform::Of(object);
    // x comes from the base place stored by Init, and z stays as the new object has it.
    place.SetWorldPosition({baseLocCharacter.x, ANIM_CHARACTER_PIVOT_Y_ADJUST, place.WorldPosition().z});
    baseLocAnimCharacter_y = ANIM_CHARACTER_PIVOT_Y_ADJUST;
    place.localScale = gameSceneView->baseAnimScale;
    skeleton.loop = true;
    // Starts invisible; StartFadeInAnim or AnimNPC_Appear raises the alpha.
    skeleton.alpha = 0;
    // Assigned last, so a failure at any earlier step leaves the slot without a half-built
    // skeleton.
    animCharacter = &skeleton;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("a skeletal character could not be built: ") + e.what());
    ErrorReporting::SendSoftErrorInfo("SetAnimatedCharacter", "Crashed. " + position());
  }
}

engine::skeleton::SkeletonAnimation* GameSceneNPC::SetAnimationName(const std::string& name) {
  if (!animCharacter) return nullptr;
  animCharacter->SetAnimation(name, true);
  return animCharacter.Get();
}

float GameSceneNPC::Alpha() const {
  if (isAnim) return animCharacter ? animCharacter->alpha : 0.0f;
  return spRenderer ? spRenderer->color.a : 0.0f;
}

void GameSceneNPC::SetAlpha(float a) {
  if (isAnim) {
    if (animCharacter) animCharacter->alpha = a;
  } else if (spRenderer) {
    // Also resets the tint to white, whereas TweenAlpha changes the alpha alone.
    spRenderer->color = {1, 1, 1, a};
  }
}

// Fades from the current alpha. The tween holds references to the component rather than to this
// slot, so it keeps acting on the same component after the slot moves on to another skeleton, and
// it tests them because the component may be gone.
void GameSceneNPC::TweenAlpha(float to, float seconds, TweenGroup& group) {
  if (isAnim) {
    engine::Ref<engine::skeleton::SkeletonAnimation> skeleton = animCharacter;
    if (!skeleton) return;
    group.Add(Tween::To(
        skeleton->GetObject(), [skeleton] { return skeleton ? skeleton->alpha : 0.0f; },
        [skeleton](float a) {
          if (skeleton) skeleton->alpha = a;
        },
        to, seconds));
    return;
  }
  engine::Ref<engine::world::SpriteRenderer> renderer = spRenderer;
  if (!renderer) return;
  group.Add(Tween::To(
      renderer->GetObject(), [renderer] { return renderer ? renderer->color.a : 0.0f; },
      [renderer](float a) {
        if (renderer) renderer->color.a = a;
      },
      to, seconds));
}

// An actor that was never built counts as hidden, as does one with an alpha below 0.05, such as
// the tail of a fade-out.
bool GameSceneNPC::IsSpriteHidden() const {
  if (isAnim) return !animCharacter || animCharacter->alpha < 0.05f;
  return !spRenderer || spRenderer->color.a < 0.05f;
}

void GameSceneNPC::StartFadeInAnim() {
  if (isRoomGamePlay) {
    if (!isAnim && imgCharacter) {
      Transform& place = Transform::Of(*imgCharacter);
      place.localPosition = {4.5f, -0.5f, -3};
      const float s = GameSceneView::STATIC_CHARACTER_BASE_SCALE;
      place.localScale = {s, s, s};
    }
    // In the room the fade goes on from the current alpha; outside it a picture restarts from 0.
    TweenAlpha(1, GameSceneView::ANIM_TIME_CHARACTER_FADE_IN, isAnim ? skeletonFade_ : pictureFade_);
    return;
  }
  if (isAnim) {
    TweenAlpha(1, GameSceneView::ANIM_TIME_CHARACTER_FADE_IN, skeletonFade_);
    return;
  }
  if (!imgCharacter) return;
  SetAlpha(0);
  TweenAlpha(1, GameSceneView::ANIM_TIME_CHARACTER_FADE_IN, pictureFade_);
  // The scale depends on the height of the texture being shown, so SetRendererSprite has to come
  // first. The result is kept in baseScale, from which the zoom poses of a picture are computed.
  const float s = PictureScale();
  baseScale = {s, s, 1};
  Transform& place = Transform::Of(*imgCharacter);
  place.localScale = baseScale;
  place.SetWorldPosition(baseLocCharacter);
}

// Returns the time to wait: t, raised to at least the fade-out time when a picture fades. A
// skeleton fading alone leaves t unchanged.
float GameSceneNPC::AnimNPC_FadeOut1(float t) {
  fadedOutThisStep = true;
  // The slot's step values are already the next occupant's, who may be of the other kind: whatever shows goes.
  if (engine::Ref<engine::skeleton::SkeletonAnimation> skeleton = animCharacter) {
    // The slot lets go of the skeleton before the fade starts, so SetAnimatedCharacter can build
    // the next one meanwhile. The fade is in no group, so killing a group does not stop it, and
    // its completion destroys the object.
    animCharacter = nullptr;
    Object* object = &skeleton->GetObject();
    Tween::To(
        *object, [skeleton] { return skeleton ? skeleton->alpha : 0.0f; },
        [skeleton](float a) {
          if (skeleton) skeleton->alpha = a;
        },
        0.0f, GameSceneView::ANIM_TIME_CHARACTER_FADE_OUT)
        .OnComplete([object] {
          object->SetParent(nullptr);
          object->GetScene().Destroy(*object);
        });
  }
  // With an animated occupant coming in and no picture held, there is no picture to fade.
  if (!spRenderer || (isAnim && !holdsPicture_)) return t;
  pictureFade_.Kill();
  if (holdsPicture_) {
    // An earlier fade-out may have been cut short with its picture still held; that hold goes back
    // before the next picture takes its place.
    AssetCache::GiveBack(*fadingPicture_);
    *fadingPicture_ = spRenderer->sprite;
    // The hold now belongs to fadingPicture_, and SetRendererSprite will no longer give this
    // picture back.
    holdsPicture_ = false;
  }
  // The completion shares ownership of the holder, so it can still return the picture when this
  // slot no longer exists.
  std::shared_ptr<SpritePtr> shown = fadingPicture_;
  engine::Ref<engine::world::SpriteRenderer> renderer = spRenderer;
  pictureFade_.Add(Tween::To(
                       renderer->GetObject(), [renderer] { return renderer ? renderer->color.a : 0.0f; },
                       [renderer](float a) {
                         if (renderer) renderer->color.a = a;
                       },
                       0.0f, GameSceneView::ANIM_TIME_CHARACTER_FADE_OUT)
                       .OnComplete([shown] { AssetCache::GiveBack(*shown); }));
  return std::max(t, GameSceneView::ANIM_TIME_CHARACTER_FADE_OUT);
}

// Ends the slot's display at once, without a fade, and drops the references so that later calls
// find nothing to act on.
void GameSceneNPC::HideCharacterAndDestroy() {
  if (spRenderer) {
    SpritePtr shown = std::move(spRenderer->sprite);
    if (holdsPicture_) AssetCache::GiveBack(shown);
  }
  holdsPicture_ = false;
  // A fade-out still under way may hold a picture of its own, and the object that fade runs on is
  // destroyed next.
  AssetCache::GiveBack(*fadingPicture_);
  if (imgCharacter) imgCharacter->GetScene().Destroy(*imgCharacter);
  imgCharacter = nullptr;
  spRenderer = nullptr;
  if (animCharacter) animCharacter->GetScene().Destroy(animCharacter->GetObject());
  animCharacter = nullptr;
}

// ---- zoom poses ----

void GameSceneNPC::ZoomInPose(float seconds) {
  // Targets are computed from the stored base values, not from the current pose, so zooming in
  // twice does not add up: a base scale of 0.5 ends at 0.66 each time. A skeleton also moves to
  // 1.6 times its base height, while a picture goes to a fixed height.
  constexpr float kZoom = 1.32f;
  if (isAnim) {
    if (!animCharacter) return;
    Object& object = animCharacter->GetObject();
    const Vec3 base = gameSceneView->baseAnimScale;
    motion_.Add(TweenWorldAxis(object, 1, baseLocAnimCharacter_y * 1.6f, seconds));
    motion_.Add(TweenScaleXY(object, {base.x * kZoom, base.y * kZoom}, seconds));
    return;
  }
  if (!imgCharacter) return;
  motion_.Add(TweenWorldAxis(*imgCharacter, 1, -2.32f, seconds));
  motion_.Add(TweenScaleXY(*imgCharacter, {baseScale.x * kZoom, baseScale.y * kZoom}, seconds));
}

void GameSceneNPC::ZoomInStaticChar() { ZoomInPose(GameSceneView::ANIM_TIME_ZOOM_IN); }

void GameSceneNPC::ZoomInStaticImmediately() { ZoomInPose(0); }

// Brings height and scale back to the base values; x is left alone. The duration is returned even
// when there is nothing to move.
float GameSceneNPC::ZoomOut() {
  constexpr float kSeconds = 0.5f;
  if (isAnim) {
    if (animCharacter) {
      Object& object = animCharacter->GetObject();
      const Vec3 base = gameSceneView->baseAnimScale;
      motion_.Add(TweenWorldAxis(object, 1, baseLocAnimCharacter_y, kSeconds));
      motion_.Add(TweenScaleXY(object, {base.x, base.y}, kSeconds));
    }
  } else if (imgCharacter) {
    motion_.Add(TweenWorldAxis(*imgCharacter, 1, baseLocCharacter.y, kSeconds));
    motion_.Add(TweenScaleXY(*imgCharacter, {baseScale.x, baseScale.y}, kSeconds));
  }
  return kSeconds;
}

// ---- actor effects ----

std::pair<GameSceneNPC::Point, GameSceneNPC::Point> GameSceneNPC::TranslateAnimDirection(const std::string& direction,
                                                                                         int action) const {
  // An empty point means no change: without a start the actor sets out from where it stands, and
  // without a target it does not travel.
  struct Row {
    const char* names[2];
    Point appearFrom, appearTo, disappearTo, moveTo;
  };
  // Points are world positions around the centre. "from_left" appears from x = -18 to 0 and leaves
  // towards 18, but has no target for a plain move. The "to_" rows have one target for all three
  // actions and no start.
  static const Row kRows[] = {
      {{"from_left", "left_to_right"}, Vec2{-18, 0}, Vec2{0, 0}, Vec2{18, 0}, std::nullopt},
      {{"from_right", "right_to_left"}, Vec2{18, 0}, Vec2{0, 0}, Vec2{-18, 0}, std::nullopt},
      {{"from_top", "top_to_bottom"}, Vec2{0, 10.4f}, Vec2{0, 0}, Vec2{0, -10.4f}, std::nullopt},
      {{"from_bottom", "bottom_to_top"}, Vec2{0, -10.4f}, Vec2{0, 0}, Vec2{0, 10.4f}, std::nullopt},
      {{"to_left", nullptr}, std::nullopt, Vec2{-18, 0}, Vec2{-18, 0}, Vec2{-18, 0}},
      {{"to_right", nullptr}, std::nullopt, Vec2{18, 0}, Vec2{18, 0}, Vec2{18, 0}},
      {{"to_top", nullptr}, std::nullopt, Vec2{0, 10.4f}, Vec2{0, 10.4f}, Vec2{0, 10.4f}},
      {{"to_bottom", nullptr}, std::nullopt, Vec2{0, -10.4f}, Vec2{0, -10.4f}, Vec2{0, -10.4f}},
      {{"to_center", nullptr}, std::nullopt, Vec2{0, 0}, Vec2{0, 0}, Vec2{0, 0}},
  };
  Point from, to;
  // Not in the table because it gives the centre as both start and target whatever the action.
  if (direction == "from_center") {
    from = Vec2{0, 0};
    to = Vec2{0, 0};
  } else {
    for (const Row& row : kRows) {
      // The second name may be null, and comparing a std::string with a null pointer is undefined,
      // so it is tested first. A direction that matches no row leaves both points empty.
      if (direction != row.names[0] && !(row.names[1] && direction == row.names[1])) continue;
      if (action == ANIM_ACTION_APPEAR)
        from = row.appearFrom, to = row.appearTo;
      else if (action == ANIM_ACTION_DISAPPEAR)
        to = row.disappearTo;
      else if (action == ANIM_ACTION_MOVE)
        to = row.moveTo;
      break;
    }
  }
  // A skeleton rests at the pivot height rather than at 0, so the points that are present are
  // shifted by it; empty ones stay empty.
  if (isAnim) {
    if (from) from->y += ANIM_CHARACTER_PIVOT_Y_ADJUST;
    if (to) to->y += ANIM_CHARACTER_PIVOT_Y_ADJUST;
  }
  return {from, to};
}

// speed is passed on as the tween's duration in seconds, so a larger value moves the actor more
// slowly.
void GameSceneNPC::AnimNPC_Move(const std::string& direction, float speed, int action) {
  const auto [from, to] = TranslateAnimDirection(direction, action);
  Object* object = nullptr;
  if (isAnim) {
    if (animCharacter) object = &animCharacter->GetObject();
  } else if (imgCharacter && spRenderer && spRenderer->sprite && spRenderer->sprite->texture) {
    object = imgCharacter.Get();
  }
  if (!object) return;
  // The jump to the start is immediate and happens even when there is no target.
  if (from) Transform::Of(*object).SetWorldPosition({from->x, from->y, baseLocCharacter.z});
  if (!to) return;
  // Earlier motions would keep writing the same axes. The group also holds scale tweens, so a
  // running zoom stops as well.
  motion_.Kill();
  motion_.Add(TweenWorldAxis(*object, 0, to->x, speed));
  motion_.Add(TweenWorldAxis(*object, 1, to->y, speed));
}

void GameSceneNPC::AnimNPC_Appear(const std::string& direction, float speed) {
  // The fade takes one second whatever the speed: "from_left" with speed 2 is fully visible
  // halfway along its path.
  if (!isAnim || animCharacter) {
    SetAlpha(0);
    TweenAlpha(1, 1.0f, isAnim ? skeletonFade_ : pictureFade_);
  }
  AnimNPC_Move(direction, speed, ANIM_ACTION_APPEAR);
}

void GameSceneNPC::AnimNPC_Disappear(const std::string& direction, float speed) {
  if (!isAnim || animCharacter) {
    SetAlpha(1);
    TweenAlpha(0, 1.0f, isAnim ? skeletonFade_ : pictureFade_);
  }
  AnimNPC_Move(direction, speed, ANIM_ACTION_DISAPPEAR);
  // The stage is told the name straight away, while the fade and the move are still running.
  gameSceneView->SetHideCharacter(chName);
}

void GameSceneNPC::AnimNPC_Zoom(const std::optional<GameContent::CameraEffectParams>& params, float speed) {
  if (!params) return;
  // A percent that cannot be read counts as 0, so the scale target is 0 as well.
  const float n = static_cast<float>(CameraEffectTiming::ReadUnitNumber(params->percent).value_or(0));
  if (isAnim) {
    if (!animCharacter) return;
    Object& object = animCharacter->GetObject();
    const Vec3 base = gameSceneView->baseAnimScale;
    // Height and scale use the same percentage: 150 gives 1.5 times the pivot height and 1.5 times
    // the base scale.
    motion_.Add(TweenWorldAxis(object, 1, n * ANIM_CHARACTER_PIVOT_Y_ADJUST / 100.0f, speed));
    motion_.Add(TweenScaleXY(object, {base.x * n / 100.0f, base.y * n / 100.0f}, speed));
    return;
  }
  if (!imgCharacter || !spRenderer || !spRenderer->sprite) return;
  // Worked out from the texture shown now rather than from baseScale, so 100 is the picture's
  // normal size. Its height on the stage does not change.
  const float s = PictureScale() * n / 100.0f;
  motion_.Add(TweenScaleXY(*imgCharacter, {s, s}, speed));
}

} // namespace fk
