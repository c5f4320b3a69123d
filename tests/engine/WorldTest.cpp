/*
 * Checks how world objects are placed, framed by the camera, sorted for drawing and animated.
 * Local positions and scales go in through Transform, and the tests read back what is computed
 * from them: world placement, the camera's visible rectangle and the list RenderersInDrawOrder
 * fills for a scene. The tables for placement, camera and draw order build a new scene per case,
 * so no object carries over. The particle table does the reverse: its steps run in order on one
 * scene, and each start count includes the starts before it. Tweens are advanced by running the
 * scene for a set time and comparing the value on the way and at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/DrawOrder.h"
#include "engine/world/Drawable.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"

using namespace engine;
using namespace engine::world;

namespace {

// Inputs that have to be refused or lead to an empty rectangle. EXPECT_NEAR fails when the actual
// value is NaN, so one that slipped through into a result would show up as a failure.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string Str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The tolerance is absolute, which suits the small coordinates used here. A failure on one axis
// prints the whole vector, so a swap of two axes can be seen from a single message.
void ExpectVec(Vec3 actual, Vec3 expected, const std::string& label) {
  constexpr float kTolerance = 1e-4f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << label << ": " << Str(actual);
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << label << ": " << Str(actual);
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << label << ": " << Str(actual);
}

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
  constexpr float kTolerance = 1e-4f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << label;
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << label;
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << label;
}

// The app is declared first, so it is constructed before the scene and destroyed after it. Table
// tests that make a local scene still run under this app.
class WorldTest : public ::testing::Test {
protected:
  App app;
  Scene scene;
};

// The defaults are the identity, so an empty {} in a table means no offset and no scaling.
struct Placement {
  Vec3 position{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// A child under a parent under a grandparent; the parent has no Transform when `parent` is empty.
struct Chain {
  // The order of creation matters: an object needs its parent's pointer when it is created, and
  // grandObject is assigned inside the call to Place, before the parent is made from it.
  Chain(Scene& scene, Placement grand, std::optional<Placement> parent, Placement child) {
    Place(grandObject = &scene.CreateObject("Grand"), grand);
    parentObject = &scene.CreateObject("Parent", grandObject);
    if (parent) {
      Place(parentObject, *parent);
    } else {
      // A UI rectangle in the way is not part of the world.
      auto& rect = ui::RectTransform::Of(*parentObject);
      // Values that would show if they were counted. In the case that uses this branch the
      // grandparent's scale is 2 and the child's is 1, so the expected world scale is 2;
      // multiplying in this 3 would give 6.
      rect.anchoredPosition = {50, 50};
      rect.localScale = {3, 3, 3};
    }
    childObject = &scene.CreateObject("Child", parentObject);
    transform = &Place(childObject, child);
  }

  // Sets the local placement, not the world one. The Transform is returned so that the constructor
  // can keep the child's.
  static Transform& Place(Object* object, const Placement& placement) {
    Transform& t = Transform::Of(*object);
    t.localPosition = placement.position;
    t.localScale = placement.scale;
    return t;
  }

  // Plain pointers to objects of the scene given to the constructor, so they must not be used
  // after that scene is gone. The test declares its scene before the chain for this reason.
  Object* grandObject;
  Object* parentObject;
  Object* childObject;
  Transform* transform;
};

} // namespace

// World placement through two parents, read and set.
TEST_F(WorldTest, WorldTransformsThroughTwoParents) {
  // World position is worked out from the child upwards: scale by the parent, add its position,
  // repeat. In "scales multiply down the chain" x is 1 + 0.5 * 2 = 2 in the grandparent's space,
  // then 0 + 2 * 2 = 4 in the world. The world scale on y is 2 * 3 * 1 = 6.
  struct Case {
    const char* label;
    Placement grand;
    std::optional<Placement> parent;
    Placement child;
    Vec3 worldPosition, worldScale;
    Vec3 setTo;
    Vec3 localAfterSet; // the local position SetWorldPosition(setTo) computes
    Vec3 worldAfterSet; // setTo, unless an axis cannot be reached
  };
  // clang-format off
  const Case cases[] = {
      {"identity parents",
       {}, Placement{}, {{1, 2, 3}, {1, 1, 1}},
       {1, 2, 3}, {1, 1, 1}, {4, 5, 6}, {4, 5, 6}, {4, 5, 6}},
      {"translated parents",
       {{10, 0, 0}, {1, 1, 1}}, Placement{{0, 5, -1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}},
       {11, 6, 0}, {1, 1, 1}, {0, 0, 0}, {-10, -5, 1}, {0, 0, 0}},
      {"scales multiply down the chain",
       {{0, 0, 0}, {2, 2, 1}}, Placement{{1, 0, 0}, {0.5f, 3, 1}}, {{2, 1, 4}, {1, 1, 2}},
       {4, 6, 4}, {1, 6, 2}, {0, 0, 0}, {-2, 0, 0}, {0, 0, 0}},
      {"a mirrored grandparent",
       {{1, 1, 0}, {-1, 1, 1}}, Placement{{2, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {1, 1, 1}},
       {-2, 1, 0}, {-1, 1, 1}, {0, 0, 5}, {-1, -1, 5}, {0, 0, 5}},
      {"a grandparent flattened on y keeps the local y",
       {{0, 3, 0}, {1, 0, 1}}, Placement{{0, 2, 0}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}},
       {1, 3, 1}, {1, 0, 1}, {5, 9, 2}, {5, 1, 2}, {5, 3, 2}},
      {"a parent without a Transform (a RectTransform) counts as none",
       {{1, 2, 3}, {2, 2, 2}}, std::nullopt, {{1, 1, 1}, {1, 1, 1}},
       {3, 4, 5}, {2, 2, 2}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Scene local;
    Chain chain(local, c.grand, c.parent, c.child);
    ExpectVec(chain.transform->WorldPosition(), c.worldPosition, "world position");
    ExpectVec(chain.transform->WorldScale(), c.worldScale, "world scale");
    ExpectVec(Transform::WorldPositionOf(*chain.childObject), c.worldPosition, "world position of the object");
    // Taken before the set, so the check at the end of the loop catches a SetWorldPosition that
    // reaches its target by moving a parent instead of the child.
    const Vec3 parentBefore = Transform::WorldPositionOf(*chain.parentObject);
    // The set runs the same sums backwards. For the mirrored grandparent, world x 0 becomes (0 -
    // 1) / -1 = 1, and taking off the parent's 2 leaves a local x of -1. An axis scaled by 0
    // cannot be divided back: with the flattened grandparent the local y stays 1 and the world y
    // stays 3, although 9 was asked for, while x and z still reach their targets.
    chain.transform->SetWorldPosition(c.setTo);
    ExpectVec(chain.transform->localPosition, c.localAfterSet, "local after set");
    ExpectVec(chain.transform->WorldPosition(), c.worldAfterSet, "world after set");
    // Only the child's local position changes.
    ExpectVec(chain.transform->localScale, c.child.scale, "local scale after set");
    ExpectVec(Transform::WorldPositionOf(*chain.parentObject), parentBefore, "parent after set");
  }
}

// The folder between the two has no Transform, so ParentTransform has to look past it to the
// grandparent, and it returns null at the top.
TEST_F(WorldTest, TransformParentsAndNonFinitePositions) {
  Object& grand = scene.CreateObject("Grand");
  Object& folder = scene.CreateObject("Folder", &grand);
  Object& child = scene.CreateObject("Child", &folder);
  Transform& grandTransform = Transform::Of(grand);
  Transform& transform = Transform::Of(child);
  EXPECT_EQ(&Transform::Of(child), &transform); // one per object
  EXPECT_EQ(transform.ParentTransform(), &grandTransform);
  EXPECT_EQ(grandTransform.ParentTransform(), nullptr);
  // A root without a Transform sits at the origin.
  ExpectVec(Transform::WorldPositionOf(folder), {0, 0, 0}, "folder");
  ExpectVec(Transform::WorldScaleOf(folder), {1, 1, 1}, "folder scale");

  transform.localPosition = {1, 2, 3};
  // One bad component refuses the whole vector: after {NaN, 0, 0} the local y and z are still 2
  // and 3, not 0. The log capture is made anew for each value, so each refusal has to write its
  // own message.
  for (Vec3 bad : {Vec3{kNaN, 0, 0}, Vec3{0, kInf, 0}, Vec3{0, 0, -kInf}}) {
    LogCapture log;
    transform.SetWorldPosition(bad);
    EXPECT_TRUE(log.Contains("SetWorldPosition")) << log.Text();
    ExpectVec(transform.localPosition, {1, 2, 3}, "refused: " + Str(bad));
  }
}

TEST_F(WorldTest, CameraVisibleRect) {
  // The rectangle is centred on the camera's world x and y, with x and y of the Rect as its lowest
  // corner. Its height is twice orthographicSize and its width is height times aspect. For the
  // stage's camera that is 2 * 4.8 = 9.6 high and 9.6 * 9 / 16 = 5.4 wide, starting at -2.7, -4.8.
  // A bad aspect empties the width but keeps the height; a bad size empties both and leaves the
  // camera's position.
  struct Case {
    const char* label;
    Vec3 parentPosition;
    Vec3 position;
    float size;
    float aspect;
    Rect expected;
  };
  // clang-format off
  const Case cases[] = {
      {"default size, portrait screen",   {0, 0, 0}, {0, 0, -10},   5,         1080.0f / 1920, {-2.8125f, -5, 5.625f, 10}},
      {"the stage's camera",              {0, 0, 0}, {0, 0, -10},   4.8f,      9.0f / 16,      {-2.7f, -4.8f, 5.4f, 9.6f}},
      {"zoomed on a speaker",             {0, 0, 0}, {2.4f, 1.5f, -10}, 3.809524f, 0.5f,     {0.495238f, -2.309524f, 3.809524f, 7.619048f}},
      {"landscape",                       {0, 0, 0}, {0, 0, 0},     1,         2,              {-2, -1, 4, 2}},
      {"placed through its parent",       {1, 1, 0}, {1, 0, -10},   1,         1,              {1, 0, 2, 2}},
      {"aspect 0 sees no width",          {0, 0, 0}, {3, 0, 0},     1,         0,              {3, -1, 0, 2}},
      {"a negative aspect sees nothing",  {0, 0, 0}, {0, 0, 0},     1,         -1,             {0, -1, 0, 2}},
      {"an infinite aspect sees nothing", {0, 0, 0}, {0, 0, 0},     1,         kInf,           {0, -1, 0, 2}},
      {"a size that is not a number",     {0, 0, 0}, {1, 2, 0},     kNaN,      1,              {1, 2, 0, 0}},
      {"a negative size",                 {0, 0, 0}, {0, 0, 0},     -3,        1,              {0, 0, 0, 0}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Scene local;
    Object& rig = local.CreateObject("Rig");
    // The camera's own position is local to this rig. With the rig at (1, 1) and the camera at (1,
    // 0) the centre is (2, 1), so size 1 and aspect 1 give a rectangle from (1, 0) that is 2 by 2.
    Transform::Of(rig).localPosition = c.parentPosition;
    Camera& camera = local.CreateObject("Camera", &rig).AddComponent<Camera>();
    camera.GetTransform().localPosition = c.position;
    camera.orthographicSize = c.size;
    ExpectRect(camera.VisibleRect(c.aspect), c.expected, c.label);
  }
}

TEST_F(WorldTest, CameraDefaultsAndATweenedBlurSize) {
  Object& object = scene.CreateObject("Camera");
  Camera& camera = object.AddComponent<Camera>();
  EXPECT_NE(object.GetComponent<Transform>(), nullptr); // a camera is placed by its Transform
  EXPECT_EQ(&camera.GetTransform(), object.GetComponent<Transform>());
  EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
  EXPECT_FALSE(camera.effects.grayscale || camera.effects.sepiaTone || camera.effects.blur);
  EXPECT_TRUE(camera.effects.colorCurves.empty());

  camera.effects.blur = true;
  camera.effects.blurSize = 0;
  // The tween reads and writes the field through the two lambdas. Going linearly from 0 to 3 in
  // 0.5 seconds it is at 1.5 halfway; it moves 6 per second, so the tolerance of 0.1 there allows
  // about a sixtieth of a second. At the end the target itself is expected.
  Tween::To(
      object, [&] { return camera.effects.blurSize; }, [&](float v) { camera.effects.blurSize = v; }, 3.0f, 0.5f)
      .SetEase(Ease::Linear);
  scene.RunFor(0.25);
  EXPECT_NEAR(camera.effects.blurSize, 1.5f, 0.1f);
  scene.RunFor(0.25);
  EXPECT_FLOAT_EQ(camera.effects.blurSize, 3);
}

// ---- Draw order ----

namespace {

// What keeps an item out of the drawn list, if anything. NoRenderer leaves an object with just a
// Transform, which can still move its children; InactiveObject and Destroyed take the item's
// children out with it.
enum class Shown { Yes, Disabled, InactiveObject, NoSprite, NoRenderer, Destroyed };

struct Item {
  const char* name;
  int parent; // index of an earlier item, -1 for a root
  int sortingOrder;
  float z; // local
  Shown shown = Shown::Yes;
};

// The names of the drawn renderers, bottom first, space separated.
std::string Names(const std::vector<WorldDrawn>& drawn) {
  std::string names;
  for (const WorldDrawn& d : drawn) names += (names.empty() ? "" : " ") + d.component->GetObject().Name();
  return names;
}

} // namespace

TEST_F(WorldTest, RenderersInDrawOrder) {
  // In the case of z in the world, P stands at 5, so A is at 5 - 3 = 2 and C at 5 - 1 = 4, with B
  // at 3 between them. That gives C B A, whereas the local values alone would put B first. In the
  // tree order case D is a child of B and so comes before E, although both E and C were listed
  // with earlier parents or none.
  struct Case {
    const char* label;
    std::vector<Item> items;
    const char* expected;
  };
  const Case cases[] = {
      {"sorting order first, whatever z and tree order",
       {{"A", -1, 1, 0}, {"B", -1, -20, -5}, {"C", -1, 0, 10}},
       "B C A"},
      {"same order: farther z first", {{"A", -1, 0, -1}, {"B", -1, 0, 5}, {"C", -1, 0, 0}}, "B C A"},
      {"same order and z: tree order, depth first",
       {{"A", -1, 0, 0}, {"B", 0, 0, 0}, {"C", -1, 0, 0}, {"D", 1, 0, 0}, {"E", 0, 0, 0}},
       "A B D E C"},
      {"z in the world, through the parents",
       {{"P", -1, 0, 5, Shown::NoRenderer}, {"A", 0, 0, -3}, {"B", -1, 0, 3}, {"C", 0, 0, -1}},
       "C B A"},
      {"only enabled renderers with a sprite on active objects",
       {{"A", -1, 0, 0, Shown::Disabled},
        {"B", -1, 0, 0, Shown::InactiveObject},
        {"C", 1, 0, 0},
        {"D", -1, 0, 0, Shown::NoSprite},
        {"E", -1, 0, 0},
        {"F", -1, 0, 0, Shown::Destroyed},
        {"G", 5, 0, 0}},
       "E"},
  };
  // One sprite is shared by the renderers of all cases, since the cases differ in whether a sprite
  // is set and not in what it shows.
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(4, 4, 0xffffffffu));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Scene local;
    Camera& camera = local.CreateObject("Camera").AddComponent<Camera>();
    camera.GetTransform().localPosition = {0, 0, -10};
    std::vector<Object*> objects;
    for (const Item& item : c.items) {
      // A parent is looked up by its index in the table, so it must stand earlier in the list than
      // its children.
      Object& object = local.CreateObject(item.name, item.parent < 0 ? nullptr : objects[item.parent]);
      objects.push_back(&object);
      Transform::Of(object).localPosition = {0, 0, item.z};
      // Skipped after the object was stored and placed, not before: the indices in objects have to
      // match those of the table, and children still need this object's z.
      if (item.shown == Shown::NoRenderer) continue;
      auto& renderer = object.AddComponent<SpriteRenderer>();
      renderer.sortingOrder = item.sortingOrder;
      if (item.shown != Shown::NoSprite) renderer.sprite = picture;
      if (item.shown == Shown::Disabled) renderer.SetEnabled(false);
      if (item.shown == Shown::InactiveObject) object.SetActive(false);
    }
    // Destroying waits until the tree is complete, because G is created under F, which is marked
    // Destroyed. No frame runs between this and the drawing list, so a destroyed object and its
    // child have to be missing from the list at once.
    for (std::size_t i = 0; i < c.items.size(); ++i)
      if (c.items[i].shown == Shown::Destroyed) local.Destroy(*objects[i]);
    DrawOrderBuffer buffer;
    EXPECT_EQ(Names(RenderersInDrawOrder(local, camera, buffer)), c.expected);
    // The same buffer again gives the same list, not one appended to the last.
    EXPECT_EQ(Names(RenderersInDrawOrder(local, camera, buffer)), c.expected);
  }
}

// Something drawn by its own means (as a skeletal character is).
class Figure : public Component, public Drawable {
public:
  // Both fields are read anew when the list is built, so a test can change them between two calls.
  // A figure with drawing off is the counterpart of a sprite renderer without a sprite.
  int order = 0;
  bool drawing = true;
  int DrawSortingOrder() const override { return order; }
  bool HasDrawing() const override { return drawing; }
};

// Drawables take their place among the sprites by the same rules: sorting order, farther first, tree order;
// only enabled ones with something to draw on active objects.
TEST_F(WorldTest, DrawablesAreOrderedWithTheSprites) {
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  camera.GetTransform().localPosition = {0, 0, -10};
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(4, 4, 0xffffffffu));
  const auto sprite = [&](const char* name, int order, float z) {
    Object& object = scene.CreateObject(name);
    Transform::Of(object).localPosition = {0, 0, z};
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = picture;
    renderer.sortingOrder = order;
  };
  // Returns the figure so that the test can later change its order, its drawing or its enabled
  // state.
  const auto figure = [&](const char* name, int order, float z) -> Figure& {
    Object& object = scene.CreateObject(name);
    Transform::Of(object).localPosition = {0, 0, z};
    Figure& f = object.AddComponent<Figure>();
    f.order = order;
    return f;
  };
  sprite("Back", 0, 5);
  Figure& hero = figure("Hero", 1, 0);
  sprite("Front", 1, -1);
  figure("Far", 0, 6);
  figure("Tied", 0, 5);
  Figure& hidden = figure("Hidden", 2, 0);
  hidden.drawing = false;
  figure("Off", 2, 0).SetEnabled(false);
  DrawOrderBuffer buffer;
  // Order 0 comes first: Far at z 6, then Back and Tied at z 5 in the order they were created.
  // Order 1 follows with Hero at z 0 before Front at z -1. Hidden and Off would be last with order
  // 2 but are left out.
  EXPECT_EQ(Names(RenderersInDrawOrder(scene, camera, buffer)), "Far Back Tied Hero Front");
  const std::vector<WorldDrawn>& drawn = RenderersInDrawOrder(scene, camera, buffer);
  // An entry for a figure carries the drawable and a null sprite, and an entry for a sprite
  // renderer the opposite, which is how the two kinds are told apart.
  EXPECT_EQ(drawn[3].drawable, &hero);
  EXPECT_EQ(drawn[3].sprite, nullptr);
  EXPECT_NE(drawn[4].sprite, nullptr);
  EXPECT_EQ(drawn[4].drawable, nullptr);
  hidden.drawing = true;
  // Hero keeps its place for a new reason: it is now in order 0, where its z of 0 puts it after
  // Tied at 5. Hidden appears at the end because of its order 2.
  hero.order = 0;
  EXPECT_EQ(Names(RenderersInDrawOrder(scene, camera, buffer)), "Far Back Tied Hero Front Hidden");
}

TEST_F(WorldTest, DrawOrderFollowsChangesBetweenCalls) {
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(4, 4, 0xffffffffu));
  auto make = [&](const char* name) -> SpriteRenderer& {
    auto& renderer = scene.CreateObject(name).AddComponent<SpriteRenderer>();
    renderer.sprite = picture;
    return renderer;
  };
  SpriteRenderer& background = make("Background");
  SpriteRenderer& character = make("Character");
  DrawOrderBuffer buffer;
  EXPECT_EQ(Names(RenderersInDrawOrder(scene, camera, buffer)), "Background Character");
  background.sortingOrder = 1;
  EXPECT_EQ(Names(RenderersInDrawOrder(scene, camera, buffer)), "Character Background");
  // Put back to 0 before the move, as otherwise the sorting order alone would keep Background on
  // top and the change in z would prove nothing.
  background.sortingOrder = 0;
  Transform::Of(character.GetObject()).SetWorldPosition({0, 0, 1}); // moved behind
  EXPECT_EQ(Names(RenderersInDrawOrder(scene, camera, buffer)), "Character Background");
  character.GetObject().SetActive(false);
  EXPECT_EQ(Names(RenderersInDrawOrder(scene, camera, buffer)), "Background");
}

TEST_F(WorldTest, SpriteRendererColourTweensReachTheirTarget) {
  Object& stageObject = scene.CreateObject("Character");
  auto& sprite = stageObject.AddComponent<SpriteRenderer>();
  const Color target{0.2f, 0.4f, 0.6f, 0};
  Tween::To(
      stageObject, [&] { return sprite.color; }, [&](Color c) { sprite.color = c; }, target, 0.5f);
  scene.RunFor(0.25);
  EXPECT_NE(sprite.color, target);
  EXPECT_GT(sprite.color.a, 0);
  // The second quarter second completes the 0.5 of the tween. The comparison is exact, so the last
  // step has to leave the target itself and not a value that is merely close to it.
  scene.RunFor(0.25);
  EXPECT_EQ(sprite.color, target);
  sprite.SetEnabled(false);
  EXPECT_FALSE(sprite.IsActiveAndEnabled());
}

// ---- Particle systems ----

// A weather parent with two systems, switched by activating the parent; each step is followed by both systems' state.
TEST_F(WorldTest, ParticleSystemsPlayWhileActive) {
  Object& snow = scene.CreateObject("Snow");
  ParticleSystem& first = scene.CreateObject("Flakes", &snow).AddComponent<ParticleSystem>();
  ParticleSystem& second = scene.CreateObject("Drift", &snow).AddComponent<ParticleSystem>();
  struct Step {
    const char* label;
    std::function<void()> act;
    bool playing;
    int count; // starts of each system so far
  };
  // Makes an action for the table out of a member function. The member pointer is captured by
  // value because the action runs long after this call has returned; the two systems outlive the
  // steps and are captured by reference.
  auto both = [&](void (ParticleSystem::*call)()) {
    return [&, call] {
      (first.*call)();
      (second.*call)();
    };
  };
  auto enableBoth = [&](bool enabled) {
    return [&, enabled] {
      first.SetEnabled(enabled);
      second.SetEnabled(enabled);
    };
  };
  auto activeParent = [&](bool active) { return [&, active] { snow.SetActive(active); }; };
  // Each step starts from the state the one before it left, so steps cannot be reordered or
  // removed without changing the counts after them. The count rises when a stopped system starts,
  // and not when Play meets one that is already playing or inactive.
  const Step steps[] = {
      {"made on an active object: plays", [] {}, true, 1},
      {"parent deactivated: stops", activeParent(false), false, 1},
      {"Play while inactive: nothing", both(&ParticleSystem::Play), false, 1},
      {"parent activated: plays again", activeParent(true), true, 2},
      {"Play while playing: no new start", both(&ParticleSystem::Play), true, 2},
      {"Stop", both(&ParticleSystem::Stop), false, 2},
      {"frames do not restart it", [&] { scene.RunFrames(2); }, false, 2},
      {"Play after Stop", both(&ParticleSystem::Play), true, 3},
      {"stopped, then off and on: plays",
       [&] {
         // The second pair of parentheses runs the action on the spot. An explicit Stop is not
         // remembered across a deactivation: switching the parent back on starts both systems,
         // taking the count from 3 to 4.
         both (&ParticleSystem::Stop)();
         activeParent(false)();
         activeParent(true)();
       },
       true, 4},
      {"components disabled", enableBoth(false), false, 4},
      {"components enabled", enableBoth(true), true, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    // Apart from the step that runs two frames, no frame passes before the checks, so starting and
    // stopping have to take effect within the call.
    step.act();
    EXPECT_EQ(first.IsPlaying(), step.playing);
    EXPECT_EQ(second.IsPlaying(), step.playing);
    EXPECT_EQ(first.PlayCount(), step.count);
    EXPECT_EQ(second.PlayCount(), step.count);
  }

  // Made under an inactive parent: waits for the activation.
  Object& rain = scene.CreateObject("Rain");
  // Has to come before the system is added. On an active object it would start as soon as it was
  // made, and the count would be 1 already.
  rain.SetActive(false);
  ParticleSystem& drops = scene.CreateObject("Drops", &rain).AddComponent<ParticleSystem>();
  EXPECT_FALSE(drops.IsPlaying());
  EXPECT_EQ(drops.PlayCount(), 0);
  rain.SetActive(true);
  EXPECT_TRUE(drops.IsPlaying());
  EXPECT_EQ(drops.PlayCount(), 1);
}

// The stage copies its characters: a world tree's placement, camera and particles come with the copy, the
// particles starting afresh.
TEST_F(WorldTest, ACopiedWorldTreeKeepsItsPlacesAndStartsItsParticlesAfresh) {
  Object& stage = scene.CreateObject("Stage");
  Object& actor = scene.CreateObject("Actor", &stage);
  Transform::Of(actor).localPosition = {1.5f, -1, 2};
  Transform::Of(actor).localScale = {0.8f, 0.8f, 1};
  Camera& camera = scene.CreateObject("Camera", &actor).AddComponent<Camera>();
  camera.orthographicSize = 3.2f;
  ParticleSystem& sparks = scene.CreateObject("Sparks", &actor).AddComponent<ParticleSystem>();
  // Raises the original's count to 2, after the start it made on creation. The copy's expected 1
  // then shows a start of its own; a copied counter would give 2 or more.
  sparks.Stop();
  sparks.Play();
  ASSERT_EQ(sparks.PlayCount(), 2);

  Object& copy = scene.Instantiate(actor, &stage);
  EXPECT_EQ(Transform::Of(copy).localPosition, (Vec3{1.5f, -1, 2}));
  EXPECT_EQ(Transform::Of(copy).localScale, (Vec3{0.8f, 0.8f, 1}));
  ASSERT_NE(copy.Find("Camera"), nullptr);
  EXPECT_EQ(copy.Find("Camera")->GetComponent<Camera>()->orthographicSize, 3.2f);
  const ParticleSystem* copied = copy.Find("Sparks")->GetComponent<ParticleSystem>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->IsPlaying());
  EXPECT_EQ(copied->PlayCount(), 1);
}
