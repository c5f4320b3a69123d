// The stage and its characters: a step's calls in the play screens' order, the transition's times, layout, pictures
// held, filters, camera and actor effects, and skeletal characters built from the cache's files, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "story/GameDataWrapper.h"
#include "story/GameSceneView.h"
#include "support/TempDir.h"

namespace fk {
namespace {

namespace gc = GameContent;
using engine::world::Transform;
using SpritePtr = AbsGameSceneView::SpritePtr;

// The tests fill this by position, as in {"Noel", "", asset}, so the order of the members is part
// of how it is used. A skeletal character leaves the picture key empty.
struct Cast {
  std::string name;
  std::string picture = {};                             // cache key; "" none
  std::shared_ptr<const gc::Asset1> skeleton = nullptr; // set: a skeletal character built from these files
};

// Also filled by position: {"B", cast, "Anna", {}, {}, {Effect(...)}} reaches the actor list as
// the sixth member. A new member belongs at the end, or the existing braces would fill the wrong
// ones. Whatever is left out stays empty and Begin or Apply then skips the matching call, apart
// from the speaker and the face, which are passed on even when empty.
struct StepSpec {
  std::string background = {}; // cache key; "" none
  std::vector<Cast> cast = {};
  std::string speaker = {};
  std::vector<std::string> filters = {};
  std::vector<gc::CameraEffect> camera = {};
  std::vector<gc::CameraEffect> actor = {};
  std::vector<std::string> hidden = {};
  std::string zoom = {}; // the incoming line's zoomed character
  std::string face = {};
  bool phone = false; // a phone-call or SMS step
};

// The parameters are texts, as in the chapter data, so tests can also pass unreadable ones such as
// "abc". A wait fills the fourth argument and a zoom the fifth, hence the empty strings in
// between.
gc::CameraEffect Effect(std::string action, std::string direction = "", std::string speed = "",
                        std::string seconds = "", std::string percent = "100%") {
  gc::CameraEffect e;
  e.action = std::move(action);
  e.params = gc::CameraEffectParams{std::move(direction), std::move(speed), std::move(seconds), std::move(percent)};
  return e;
}

// Each test gets its own temporary data folder, app, scene and stage, and time moves when the test
// runs the scene. Step plays a whole step; Begin and Apply are its two halves, for tests that must
// look at the stage between the closing of the old view and the opening of the new one.
class GameSceneViewTest : public ::testing::Test {
protected:
  GameSceneViewTest() {
    engine::App::Get().GetDevice();
    // Soft errors post reports: the scripted transport keeps them.
    auto owned = std::make_unique<engine::http::ScriptedTransport>();
    // The raw pointer is taken before the move, since the app owns the transport afterwards. The
    // fixture uses it to read and clear what was sent.
    transport = owned.get();
    app.SetHttpClient(std::move(owned));
    stage.EnableDisable(true);
    stage.CustomInit();
  }
  // The start-up payload, on a root made on first use.
  AppData::Payload& Payload() {
    // The root is created once and found through Instance afterwards. The result is a reference
    // into its data, so a test changes the payload in place, and does so before the CustomInit
    // that is to pick the change up.
    if (!GameManager::Instance()) scene.CreateObject("GameManager").AddComponent<GameManager>();
    auto& data = GameManager::Instance()->gameData;
    if (!data->appData) data->appData.emplace();
    return *data->appData;
  }
  // The story engine the stage reads its scale factor and the story position from.
  GameDataWrapper& Wrapper() {
    if (!wrapper) wrapper = std::make_unique<GameDataWrapper>();
    stage.wrapper = wrapper.get();
    return *wrapper;
  }
  // A chapter opened with the payload's character scale factor f.
  void OpenWithScaleFactor(float f) {
    Payload().config.gameplay.npcScaleFactor = f;
    Wrapper();
    // CustomInit runs often in these tests, and a plain call leaves this flag alone. Clearing it
    // makes the call below do the base set-up again, so that the new factor reaches the base
    // scale.
    stage.wasBaseInit = false;
    stage.CustomInit();
  }

  // The messages of the soft-error reports posted so far.
  std::vector<std::string> Reports() const {
    // Each body that was sent is parsed back into an ErrorReport. The list covers everything since
    // the last ClearSent, so a test interested in one kind of report has to filter it.
    std::vector<std::string> messages;
    for (const auto& request : transport->Sent())
      messages.push_back(engine::json::Read<ErrorReport>(request.body).message);
    return messages;
  }

  // A downloaded file in the cache folder under the URL's key, as the chapter loading leaves it.
  void PutCached(const std::string& url, const std::string& bytes) {
    AssetCache& cache = AssetCache::Instance(); // made first: it names the cache folder
    // The counter gives each stored file a new name. Storing the same URL again therefore writes a
    // second file and points the cache entry at it.
    const std::string name = "file" + std::to_string(++cachedFiles);
    std::filesystem::create_directories(AssetCache::BASE_PATH);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the cache can read the file. Binary mode keeps the bytes of a PNG unchanged.
    std::ofstream(AssetCache::BASE_PATH + name, std::ios::binary) << bytes;
    cache.items[url] = LocalAsset{name, {}, -1, false, engine::gfx::SpriteMeshType::FullRect};
  }
  static std::string SampleFile(const std::string& name) {
    // A file that cannot be opened gives an empty text, which Noel treats as "not cached".
    std::ifstream in(std::string(FK_TESTSERVER_CONTENT) + "/cdn/actors/noel/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The sample actor's record; its three files are put in the cache unless replaced (an empty text: not cached).
  std::shared_ptr<const gc::Asset1> Noel(const std::map<std::string, std::string>& replaced = {}) {
    // The keys of `replaced` are the bare file names, such as "noel.atlas", and not full URLs. The
    // skeleton data goes by "noel", without an extension, although its sample is read from
    // noel.json.
    auto asset = std::make_shared<gc::Asset1>();
    asset->path_root = "https://cdn.test/actors/noel/";
    asset->type = "animated";
    asset->files = {{"sprite", "noel.png"}, {"atlas_text", "noel.atlas"}, {"resource", "noel"}};
    const std::map<std::string, std::string> samples = {{"noel.png", SampleFile("noel.png")},
                                                        {"noel.atlas", SampleFile("noel.atlas")},
                                                        {"noel", SampleFile("noel.json")}};
    for (const auto& [url, bytes] : samples) {
      auto it = replaced.find(url);
      const std::string& text = it == replaced.end() ? bytes : it->second;
      // Skipping an empty text adds nothing, but it does not remove an entry that an earlier call
      // stored under the same URL. A test that calls this repeatedly and wants a file missing has
      // to clear the cache's items first.
      if (!text.empty()) PutCached(asset->path_root + url, text);
    }
    return asset;
  }

  // The cache's picture of the key (a texture `height` pixels high) with one more reference, as LoadSprite hands it.
  SpritePtr Load(const std::string& key, int height = 1500, int width = 8) {
    // The entry starts with a count of 0 and LoadSprite raises it, so after the first call Refs
    // gives 1. The size matters on the first call for a key; later calls return the picture
    // already there. Each call adds a reference that somebody has to give back, either the stage
    // or the test.
    AssetCache& cache = AssetCache::Instance();
    if (!cache.sprites.contains(key))
      cache.sprites[key] = {engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(width, height)), 0};
    return cache.LoadSprite(key);
  }
  // An unknown key also gives 0, so a zero alone does not prove that the picture was ever loaded.
  int Refs(const std::string& key) const {
    const auto& sprites = AssetCache::Instance().sprites;
    auto it = sprites.find(key);
    return it == sprites.end() ? 0 : it->second.refCnt;
  }
  // Looks at the cache entry without raising its count, so it can be used in comparisons next to
  // Refs. An unknown key throws from at().
  SpritePtr Cached(const std::string& key) const { return AssetCache::Instance().sprites.at(key).sprite; }

  // Both are seconds: `close` is what the screens wait before the filters and the transition,
  // `apply` is what the transition itself reports.
  struct Times {
    float close = 0, apply = 0;
  };
  // A step's calls up to the cast's layout, in the play screens' order; returns the closing time.
  float Begin(const StepSpec& spec) {
    // Covers the part of a step that still runs over the old view. References loaded here pass to
    // the stage, which has to give back those it does not end up showing.
    stage.StartAdding();
    // An empty list is not set at all, so the stage sees a step without effects and not a step
    // with a list of no entries.
    if (!spec.camera.empty())
      stage.SetCameraAnimEffects(std::make_shared<const std::vector<gc::CameraEffect>>(spec.camera));
    if (!spec.actor.empty())
      stage.SetActorAnimEffects(std::make_shared<const std::vector<gc::CameraEffect>>(spec.actor));
    stage.SetBackgroundParallaxType(0);
    if (!spec.background.empty()) stage.SetBackground(Load(spec.background));
    // The count starts at 0 and grows with the characters added below, which is how the limit of
    // ten can be seen in the state afterwards.
    stage.SetNumberOfCharacters(0);
    for (std::size_t i = 0; i < spec.cast.size(); ++i) {
      const Cast& c = spec.cast[i];
      stage.AddCharacter(c.name, static_cast<int>(i), c.picture.empty() ? nullptr : Load(c.picture),
                         c.skeleton != nullptr, c.skeleton ? "stay" : "", c.skeleton);
    }
    for (const std::string& name : spec.hidden) stage.SetHideCharacter(name);
    stage.SetFocusOn(spec.speaker);
    if (spec.phone) stage.ForceNoCharacters();
    // Asked after the whole new view is known, because the choice depends on comparing it with the
    // old one. It also comes before FinishedAddingCharacters, which may destroy the objects of
    // slots no longer used: the fade has to start while they exist.
    const float close = stage.HasBackgroundTransition() ? stage.Anim_ClosePrevCharactersOnBackgroundChange()
                                                        : stage.Anim_ClosePrevCharacters();
    stage.FinishedAddingCharacters();
    return close;
  }
  // The rest of the step once the closing is over: the filters, the transition, then the incoming line's zoom and
  // face. Returns the transition's time.
  float Apply(const StepSpec& spec) {
    // The filters are set before the transition call, which compares them with the previous step's
    // to find its times. A name not listed here is silently ignored, so a misspelt filter in a
    // test simply does nothing.
    for (const std::string& f : spec.filters) {
      if (f == "black") stage.SetFilter_Black(true);
      if (f == "black-and-white") stage.SetFilter_Grayscale(true);
      if (f == "blood") stage.SetFilter_Blood(true);
      if (f == "screen-broken") stage.SetFilter_BrokenGlass(true);
      if (f == "flashback") stage.SetFilter_Flashback(true);
      if (f == "blur") stage.SetFilter_Blur(true);
      if (f == "trauma") stage.SetFilter_Trauma(true);
      if (f == "drunk") stage.SetFilter_Drunk(true);
      if (f == "thoughts") stage.SetFilter_Thought(true);
    }
    // The zoom and the face are set after this call. If the character pass runs at once inside it,
    // they come too late for that pass; if it is delayed, by a new background or a camera list, it
    // sees them. Several tests open a new background just for that.
    const float apply = stage.Anim_ApplyNewSceneView();
    if (!spec.zoom.empty()) stage.SetZoomInCharacter(spec.zoom);
    stage.SetFace(spec.face);
    return apply;
  }
  // One step; the filters and the transition come after the closing time, as the screens wait for it.
  Times Step(const StepSpec& spec) {
    Times t;
    t.close = Begin(spec);
    // Runs the clock through the fade-out, so the filters and the transition start with the old
    // characters already gone. With a closing time of 0 no frame passes between the two halves.
    if (t.close > 0) scene.RunFor(t.close);
    t.apply = Apply(spec);
    return t;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60);
  }
  float Alpha(int slot) const { return stage.Npc(slot)->spRenderer->color.a; }
  // The slot's picture can be seen.
  bool Shown(int slot) const {
    // A picture counts as shown when it has a sprite, its object is active up through its parents,
    // and its alpha is above 0.05. The last limit leaves room for a fade that is not quite at 0.
    const engine::world::SpriteRenderer* r = stage.Npc(slot)->spRenderer.Get();
    return r && r->sprite && r->GetObject().ActiveInHierarchy() && r->color.a > 0.05f;
  }
  float X(int slot) const { return Transform::WorldPositionOf(*stage.Npc(slot)->imgCharacter).x; }
  float Y(int slot) const { return Transform::WorldPositionOf(*stage.Npc(slot)->imgCharacter).y; }
  engine::world::Camera& Camera() const { return *stage.camera; }
  engine::skeleton::SkeletonAnimation* Skeleton(int slot) const { return stage.Npc(slot)->animCharacter.Get(); }
  float BackgroundX() const { return Transform::WorldPositionOf(*stage.imgBackground).x; }
  // Copies of a character's picture fading out above it: pictures under the panel that are no character's own.
  std::vector<engine::world::SpriteRenderer*> CrossFades() const {
    // A copy is recognised by elimination: a child of the panel with a sprite renderer that no
    // slot claims as its picture object. Skeletons also hang under this panel and are passed over
    // unless they carry such a renderer.
    std::vector<engine::world::SpriteRenderer*> copies;
    engine::Object& panel = *stage.charactersPanel;
    for (std::size_t i = 0; i < panel.ChildCount(); ++i) {
      engine::Object* child = panel.Child(i);
      bool own = false;
      for (const auto& npc : stage.npcArr) own = own || npc->imgCharacter.Get() == child;
      if (auto* renderer = child->GetComponent<engine::world::SpriteRenderer>(); renderer && !own)
        copies.push_back(renderer);
    }
    return copies;
  }

  // The order of these members matters. The app needs the folder's path, and the root and the
  // stage need the scene, so each comes after what it uses. Destruction runs the other way round,
  // and the folder goes last, after the app that keeps its data there.
  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = FK_PACKAGE_DIR}};
  engine::Scene scene;
  engine::Object& root = scene.CreateObject("Play");
  GameSceneView& stage = GameSceneView::Create(scene, &root);
  engine::http::ScriptedTransport* transport = nullptr;
  std::unique_ptr<GameDataWrapper> wrapper;
  int cachedFiles = 0;
};

TEST_F(GameSceneViewTest, TheTransitionTimesAndItsDelayedCallsFollowTheSnapshots) {
  // The first step opens B from black: no fade to black, the characters come at 0.5 s.
  Times first = Step({"B", {{"Anna", "anna"}}, "Anna"});
  EXPECT_FLOAT_EQ(first.close, 0.3f); // Anna's (empty) picture fades out before the new background
  EXPECT_FLOAT_EQ(first.apply, 0.5f);
  // The opening starts with the camera at size 3.2 and widens it to the normal 4.8 over the same
  // 0.5 s in which the background appears.
  EXPECT_FLOAT_EQ(Camera().orthographicSize, 3.2f);
  EXPECT_TRUE(stage.IsInvoking("Anim_SceneAnimNew"));
  EXPECT_EQ(stage.sprBackground->sprite, Cached("B"));
  scene.RunFor(0.5);
  EXPECT_FALSE(stage.IsInvoking("Anim_SceneAnimNew"));
  EXPECT_NEAR(Camera().orthographicSize, 4.8f, 1e-4);
  EXPECT_EQ(stage.Npc(0)->GetRendererSprite(), Cached("anna"));
  // The character pass ran at 0.5 s and its fade takes a second, so the picture is fully opaque by
  // now.
  scene.RunFor(1.0);
  EXPECT_NEAR(Alpha(0), 1, 1e-4);

  // The same view again: nothing to play.
  Times same = Step({"B", {{"Anna", "anna"}}, "Anna"});
  // With no time to wait, the character pass has already run inside the call, which is why nothing
  // is pending.
  EXPECT_FLOAT_EQ(same.close, 0);
  EXPECT_FLOAT_EQ(same.apply, 0);
  EXPECT_FALSE(stage.IsInvoking("Anim_SceneAnimNew"));

  // A new background: 0.5 s to black, the old picture's reference back then, the new one open at 0.5 s and the
  // characters at 1.0 s, with the camera and actor lists' lengths on top.
  Times change =
      Step({"C", {{"Anna", "anna"}}, "Anna", {}, {Effect("wait", "", "", "2s")}, {Effect("move", "to_left", "fast")}});
  EXPECT_FLOAT_EQ(change.close, 0.3f); // Anna fades out over the old background
  // 0.5 s to black, 0.5 s to open, 2 s for the camera's wait and 0.5 s for the fast actor move:
  // 3.5 s together.
  EXPECT_FLOAT_EQ(change.apply, 0.5f + 0.5f + 2 + 0.5f);
  // The repeated step above loaded B a second time and that extra reference was given back. The
  // one left belongs to the picture still on screen, which has to stay held until the screen is
  // black.
  EXPECT_EQ(Refs("B"), 1);
  EXPECT_EQ(stage.sprBackground->sprite, Cached("B"));
  scene.RunFor(0.5);
  EXPECT_EQ(Refs("B"), 0);
  EXPECT_EQ(stage.sprBackground->sprite, Cached("C"));
  EXPECT_TRUE(stage.IsInvoking("Anim_SceneAnimNew"));
  // This reaches 3.0 s after the transition began: 1.0 s for the change of background plus the
  // camera's 2 s. The actor list's 0.5 s is not part of this delay, since it starts with the
  // character pass.
  scene.RunFor(2.5);
  EXPECT_FALSE(stage.IsInvoking("Anim_SceneAnimNew"));
}

TEST_F(GameSceneViewTest, CharactersStandAtTheirLayoutPlaces) {
  const float d = 2.4f; // the markers' distance
  const struct {
    const char* name;
    std::vector<Cast> cast;
    std::string speaker;
    std::vector<std::string> hidden;
    // Without a speaker, n visible characters stand at i - (n - 1) / 2, so three take -1, 0 and 1.
    // With three and a speaker in slot 2 the row shifts until the speaker is at 0, giving -2, -1
    // and 0. A hidden character takes no place: the two left of three stand as a pair.
    std::vector<float> places; // per slot, in spacings; NAN: not placed
  } cases[] = {
      {"one, speaking", {{"A", "a"}}, "A", {}, {0}},
      {"two: -0.5 and +0.5 whoever speaks", {{"A", "a"}, {"B", "b"}}, "B", {}, {-0.5f, 0.5f}},
      {"three, speaker in slot 2", {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "C", {}, {-2, -1, 0}},
      {"three, no speaker: centred", {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "", {}, {-1, 0, 1}},
      {"three, one hidden: two visible", {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "", {"B"}, {-0.5f, NAN, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // CustomInit puts the stage back to its start, so each row opens its background from black and
    // does not depend on the row before it.
    stage.CustomInit();
    Step({"B", c.cast, c.speaker, {}, {}, {}, c.hidden});
    // The first background opens for 0.5 s, then the characters need up to a second to arrive and
    // fade in. Many tests use 1.6 s for this, a little more than the sum.
    scene.RunFor(1.6);
    for (std::size_t i = 0; i < c.places.size(); ++i)
      if (!std::isnan(c.places[i])) {
        EXPECT_NEAR(X(static_cast<int>(i)), c.places[i] * d, 1e-4) << "slot " << i;
      }
  }
}

TEST_F(GameSceneViewTest, EveryShownPictureStaysHeldAndEveryReferenceComesBackAfterCustomDone) {
  const std::vector<StepSpec> steps = {
      {"B", {{"Anna", "anna"}}, "Anna"},
      {"B", {{"Anna", "anna_smile"}}, "Anna"},                                // same character, new picture: cross-fade
      {"C", {{"Anna", "anna_smile"}, {"Ben", "ben"}}, "Ben"},                 // new background: both fade out and back
      {"C", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna", {}, {}, {}, {"Ben"}}, // Ben hidden
      {"B", {{"Ben", "ben"}}, "Ben"},                                         // new background, fewer characters
      {"", {}, ""},                                                           // to black
      {"C", {{"Anna", "anna"}}, "Anna"},
  };
  for (const StepSpec& spec : steps) {
    const Times t = Step(spec);
    // The fades that begin with the character pass outlast the time Step reports, so the check
    // waits more than a second longer, until the view is at rest.
    scene.RunFor(t.apply + 1.2);
    // Whatever a renderer shows, the cache still counts.
    for (const auto& npc : stage.npcArr) {
      // A renderer at alpha 0 may still carry a picture whose reference has been returned. That
      // shows nobody anything, so it is left out of the check.
      if (!npc->spRenderer || !npc->spRenderer->sprite || npc->spRenderer->color.a <= 0) continue;
      for (const auto& [key, item] : AssetCache::Instance().sprites) {
        // The slot does not know its cache key, so the entry is found by comparing the sprite
        // pointers.
        if (item.sprite == npc->spRenderer->sprite) {
          EXPECT_GT(item.refCnt, 0) << key;
        }
      }
    }
    if (stage.sprBackground->sprite && !spec.background.empty()) {
      EXPECT_GT(Refs(spec.background), 0);
    }
  }
  stage.CustomDone();
  // Leaves time for fades that were still running to end. A reference returned from the end of a
  // fade would otherwise be missed by the counts below.
  scene.RunFor(1);
  for (const char* key : {"B", "C", "anna", "anna_smile", "ben"}) EXPECT_EQ(Refs(key), 0) << key;
}

TEST_F(GameSceneViewTest, FiltersComeOnAtTheOpenTimeAndBlurFadesOutWhenItGoes) {
  Step({"B", {}, ""});
  scene.RunFor(1);
  Times on = Step({"B", {}, "", {"flashback", "blur"}});
  EXPECT_FLOAT_EQ(on.close, 0);
  // A reference to the camera's live settings, so the checks further down see the changes of later
  // steps through it.
  const engine::world::ImageEffects& fx = Camera().effects;
  EXPECT_TRUE(fx.sepiaTone);
  EXPECT_TRUE(fx.colorCurves[GameSceneView::kCurvesFlashback].enabled);
  EXPECT_TRUE(stage.imgBackgroundBlurred->ActiveSelf());
  scene.RunFor(0.35);
  // Half of the 0.7 s gives half the alpha. One frame of 1/60 s moves it by about 0.024, which is
  // why the tolerance is 0.03.
  EXPECT_NEAR(stage.sprBackgroundBlurred->color.a, 0.5f, 0.03f); // linear over 0.7 s
  scene.RunFor(0.4);
  EXPECT_NEAR(stage.sprBackgroundBlurred->color.a, 1, 1e-4);

  // The plain step after: blur goes over 0.7 s (the close time), sepia at the open time.
  Times off = Step({"B", {}, ""});
  // The time comes from the blur, which fades out before the other filters are changed. Sepia has
  // no fade of its own, but it waits for that moment and is still on right after the call.
  EXPECT_FLOAT_EQ(off.apply, 0.7f);
  EXPECT_TRUE(fx.sepiaTone);
  scene.RunFor(0.71);
  EXPECT_FALSE(fx.sepiaTone);
  EXPECT_FALSE(stage.imgBackgroundBlurred->ActiveSelf());

  // Thoughts alone behave as blur; black tints the background.
  Step({"B", {}, "", {"thoughts", "black", "black-and-white", "blood", "screen-broken"}});
  // "thoughts" sets the blur flag in the state as well, so the blurred background follows without
  // a case of its own.
  EXPECT_TRUE(stage.currState.filterBlur);
  EXPECT_TRUE(stage.imgBackgroundBlurred->ActiveSelf());
  EXPECT_EQ(stage.sprBackground->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_TRUE(fx.grayscale);
  EXPECT_TRUE(stage.sprBlood->Enabled());
  EXPECT_TRUE(stage.sprBrokenGlass->Enabled());
  EXPECT_TRUE(fx.colorCurves[GameSceneView::kCurvesBlood].enabled);
  scene.RunFor(1);
  Step({"B", {}, ""});
  scene.RunFor(1);
  EXPECT_FALSE(fx.grayscale);
  EXPECT_FALSE(stage.sprBlood->Enabled());
  // Switching the overlay off also drops its picture, so the stage does not keep it in memory
  // between uses.
  EXPECT_EQ(stage.sprBlood->sprite, nullptr);
  EXPECT_EQ(stage.sprBackground->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(GameSceneViewTest, ACameraListPansWaitsAndZoomsInItsOwnTime) {
  Step({"B", {}, ""});
  scene.RunFor(1);
  Times t = Step({"B",
                  {},
                  "",
                  {},
                  {Effect("move", "left_to_right", "slow"), Effect("wait", "", "", "2s"),
                   Effect("zoom", "", "fast", "", "120%")}});
  // The entries run one after the other: 2 s for the slow pan, 2 s of waiting and 0.5 s for the
  // fast zoom.
  EXPECT_FLOAT_EQ(t.apply, 4.5f);
  // The background moves against the direction of the view: a pan from left to right starts with
  // it at +6 and ends at -6. The start is set during the call, so no frame shows the old position.
  EXPECT_FLOAT_EQ(Transform::WorldPositionOf(*stage.imgBackground).x, 6); // prepared at once
  scene.RunFor(2.0);
  EXPECT_NEAR(Transform::WorldPositionOf(*stage.imgBackground).x, -6, 1e-3);
  scene.RunFor(2.0);
  EXPECT_NEAR(Camera().orthographicSize, 4.8f, 1e-4); // the wait
  scene.RunFor(0.55);
  // A zoom divides the camera's normal size by the percentage: 4.8 / 1.2 = 4.0. A smaller size
  // shows less of the scene and so makes it larger.
  EXPECT_NEAR(Camera().orthographicSize, 4.0f, 1e-3);
}

TEST_F(GameSceneViewTest, TraumaShakesTheSameWayForTheSameSeed) {
  const auto run = [this](std::uint64_t seed) {
    // The seed is set at the start of each run, so the sequence of random numbers begins at the
    // same point. The shake has to draw from the scene's generator for two runs with seed 7 to
    // match.
    scene.SetRandomSeed(seed);
    stage.CustomInit();
    Step({"B", {}, ""});
    scene.RunFor(1);
    Step({"B", {}, "", {"trauma"}});
    scene.RunFor(1.2);
    const engine::Vec3 at = Transform::Of(*stage.imgBackground).localPosition;
    Step({"B", {}, ""}); // trauma off: put back 0.7 s later
    // The shake stops with the 0.7 s in which the blur goes, and the background is back in its
    // place by then; 0.75 s is just past it.
    scene.RunFor(0.75);
    EXPECT_FLOAT_EQ(Transform::Of(*stage.imgBackground).localPosition.x, 0);
    return at;
  };
  const engine::Vec3 a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_LE(std::abs(a.x), 0.12f);
  EXPECT_LE(std::abs(a.y), 0.12f);
}

TEST_F(GameSceneViewTest, AnAppearingSpeakerComesFromTheLeftWhileItFadesIn) {
  Step({"B", {}, ""});
  scene.RunFor(1);
  Times t = Step({"B", {{"Anna", "anna"}}, "Anna", {}, {}, {Effect("appear", "from_left", "fast")}});
  EXPECT_FLOAT_EQ(t.apply, 0.5f);
  // The start point is applied during the call, because a single frame at the old place would show
  // the character in the middle before it slides in.
  EXPECT_FLOAT_EQ(X(0), -18);
  scene.RunFor(0.5);
  EXPECT_NEAR(X(0), 0, 1e-3);
  // The slide takes its speed from the entry, the fade does not. After 0.5 s the character has
  // arrived but is still partly transparent.
  EXPECT_LT(Alpha(0), 0.9f); // the fade takes a second
  scene.RunFor(0.6);
  EXPECT_NEAR(Alpha(0), 1, 1e-4);
}

// ---- one character ----

TEST_F(GameSceneViewTest, TheDirectionTableGivesEachActionItsPoints) {
  using P = GameSceneNPC::Point;
  // An empty point means that the table gives no place for that end of the motion, which differs
  // from the centre at (0, 0).
  const P none = std::nullopt;
  const auto at = [](float x, float y) -> P { return engine::Vec2{x, y}; };
  const P left = at(-18, 0), right = at(18, 0), top = at(0, 10.4f), bottom = at(0, -10.4f), centre = at(0, 0);
  const struct {
    // A "from" direction gives an appearing character its start and the centre as its end, a
    // disappearing one the opposite edge as its end, and a move nothing at all. A "to" direction
    // gives just the end, whatever the action. Names are matched exactly, so "FROM_LEFT" has no
    // points.
    std::vector<const char*> directions;
    P appearFrom, appearTo, disappearFrom, disappearTo, moveFrom, moveTo;
  } rows[] = {
      {{"from_left", "left_to_right"}, left, centre, none, right, none, none},
      {{"from_right", "right_to_left"}, right, centre, none, left, none, none},
      {{"from_top", "top_to_bottom"}, top, centre, none, bottom, none, none},
      {{"from_bottom", "bottom_to_top"}, bottom, centre, none, top, none, none},
      {{"to_left"}, none, left, none, left, none, left},
      {{"to_right"}, none, right, none, right, none, right},
      {{"to_top"}, none, top, none, top, none, top},
      {{"to_bottom"}, none, bottom, none, bottom, none, bottom},
      {{"to_center"}, none, centre, none, centre, none, centre},
      {{"from_center"}, centre, centre, centre, centre, centre, centre},
      {{"center", "sideways", "FROM_LEFT", ""}, none, none, none, none, none, none},
  };
  for (const bool skeletal : {false, true}) {
    const GameSceneNPC npc(stage, nullptr, "A", 0, skeletal, "", nullptr);
    // A skeleton rests 5 units lower than a picture.
    const auto lowered = [skeletal](P p) {
      // The offset applies to points that exist: the top at 10.4 becomes 5.4 for a skeleton, while
      // an empty point stays empty.
      if (p && skeletal) p->y -= 5;
      return p;
    };
    for (const auto& row : rows)
      for (const char* direction : row.directions) {
        SCOPED_TRACE(std::string(direction) + (skeletal ? ", skeleton" : ", picture"));
        const struct {
          int action;
          P from, to;
        } actions[] = {{GameSceneNPC::ANIM_ACTION_APPEAR, row.appearFrom, row.appearTo},
                       {GameSceneNPC::ANIM_ACTION_DISAPPEAR, row.disappearFrom, row.disappearTo},
                       {GameSceneNPC::ANIM_ACTION_MOVE, row.moveFrom, row.moveTo}};
        for (const auto& a : actions) {
          const auto [from, to] = npc.TranslateAnimDirection(direction, a.action);
          EXPECT_EQ(from, lowered(a.from)) << "action " << a.action;
          EXPECT_EQ(to, lowered(a.to)) << "action " << a.action;
        }
      }
  }
}

TEST_F(GameSceneViewTest, APictureIsScaledByItsHeightAndTheScaleFactor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    // The rows without a story engine have to come first. OpenWithScaleFactor attaches one to the
    // stage and nothing detaches it, so a later NAN row would run with the last factor.
    float f; // NAN: no story engine
    int width, height;
    bool zoomed;
    // Expected is 0.765 * 1500 / height * f, and 1.32 times that when zoomed. For 750 px and f =
    // 0.8 this is 0.765 * 2 * 0.8 = 1.224. A texture without a width or a height is treated like
    // one of 1500 px.
    float scale;
    float lower; // the base height below the template's
  } cases[] = {
      {"1500 px", nan, 8, 1500, false, 0.765f, 0},
      {"1000 px", nan, 8, 1000, false, 1.1475f, 0},
      {"1500 px, zoomed", nan, 8, 1500, true, 0.765f * 1.32f, 0},
      {"1000 px, zoomed", nan, 8, 1000, true, 1.1475f * 1.32f, 0},
      {"no height: as none", nan, 8, 0, false, 0.765f, 0},
      {"no width: as none", nan, 0, 1500, false, 0.765f, 0},
      {"f = 0.8", 0.8f, 8, 1500, false, 0.612f, 0.5f},
      {"f = 0.8, 750 px", 0.8f, 8, 750, false, 1.224f, 0.5f},
      {"f = 0 counts as 1", 0, 8, 1500, false, 0.765f, 0},
      {"f not finite counts as 1", std::numeric_limits<float>::infinity(), 8, 1500, false, 0.765f, 0},
  };
  // Each row needs a new key, since Load keeps the size of the first picture made for a key.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::isnan(c.f)) OpenWithScaleFactor(c.f);
    stage.CustomInit();
    const std::string picture = "p" + std::to_string(n++);
    Load(picture, c.height, c.width); // the texture's size; the extra reference stays
    // The rule for an unusable factor, written out again for the expectation: zero, a negative or
    // a non-finite value counts as 1.
    const float f = std::isfinite(c.f) && c.f > 0 ? c.f : 1;
    EXPECT_FLOAT_EQ(stage.baseAnimScale.x, 0.58f * f);
    EXPECT_FLOAT_EQ(stage.baseAnimScale.y, 0.58f * f);
    StepSpec spec{"B", {{"A", picture}}, "A"};
    if (c.zoomed) spec.zoom = "A"; // the pass comes after the new background: the zoom reaches it
    Step(spec);
    scene.RunFor(1.6);
    const engine::Vec3 scale = Transform::Of(*stage.Npc(0)->imgCharacter).localScale;
    EXPECT_NEAR(scale.x, c.scale, 1e-4);
    EXPECT_NEAR(scale.y, c.scale, 1e-4);
    const float templateY = Transform::WorldPositionOf(*stage.imgCharacterToInstantiate).y;
    // A zoomed character stands at a fixed height, whatever its size. Otherwise it stands at the
    // template's height, lowered when the factor shrinks it: by 0.5 for f = 0.8.
    EXPECT_NEAR(Y(0), c.zoomed ? -2.32f : templateY - c.lower, 1e-4);
  }
}

TEST_F(GameSceneViewTest, AMoveFromTheLeftStaysPutButTheEffectsWaitItsSpeed) {
  Step({"B", {{"Anna", "anna"}}, "Anna"});
  scene.RunFor(1.6);
  const float y = Y(0);
  const Times t = Step({"B",
                        {{"Anna", "anna"}},
                        "Anna",
                        {},
                        {},
                        {Effect("move", "from_left", "slow"), Effect("move", "to_top", "fast")}});
  // The first entry moves nothing, since "from_left" has no points for a move, yet it still takes
  // its 2 s. The second adds 0.5 s.
  EXPECT_FLOAT_EQ(t.apply, 2.5f);
  // Four looks 0.45 s apart end at 1.8 s, safely before the second entry starts.
  for (int i = 0; i < 4; ++i) {
    scene.RunFor(0.45);
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_FLOAT_EQ(Y(0), y);
  }
  scene.RunFor(0.7); // the second entry starts at 2 s
  EXPECT_NEAR(X(0), 0, 1e-4);
  EXPECT_NEAR(Y(0), 10.4f, 1e-3);
}

TEST_F(GameSceneViewTest, ADisappearingSpeakerSlidesOutFadesAndLeavesItsSlotAtOnce) {
  Step({"B", {{"Anna", "anna"}}, "Anna"});
  scene.RunFor(1.6);
  const Times t = Step({"B", {{"Anna", "anna"}}, "Anna", {}, {}, {Effect("disappear", "to_right", "fast")}});
  EXPECT_FLOAT_EQ(t.apply, 0.5f);
  // The state forgets the speaker as soon as the effect starts, while the picture is still on its
  // way out. Code that asks who is visible must not count a character that is leaving.
  EXPECT_EQ(stage.currState.chName[0], "");
  EXPECT_EQ(stage.currState.chFocus, "");
  EXPECT_EQ(stage.GetNumberOfVisibleCharacters(), 0);
  scene.RunFor(0.5);
  EXPECT_NEAR(X(0), 18, 1e-3);
  // The point of "to_right" is (18, 0), so the character leaves its standing height for 0 as it
  // slides.
  EXPECT_NEAR(Y(0), 0, 1e-3);
  EXPECT_GT(Alpha(0), 0.05f); // the fade takes a second
  scene.RunFor(0.55);
  EXPECT_NEAR(Alpha(0), 0, 1e-4);
}

TEST_F(GameSceneViewTest, AFadedOutPictureGoesBackWhenTheFadeEnds) {
  Step({"B", {{"Anna", "anna"}}, "Anna"});
  scene.RunFor(1.6);
  // With this extra reference the count cannot hide a picture returned twice: 2 would drop to 0
  // and not to 1.
  SpritePtr mine = Load("anna"); // ours: a second give-back would show
  ASSERT_EQ(Refs("anna"), 2);
  // Anna stays cast but hidden: she fades out, her object stays.
  const StepSpec hidden{"B", {{"Anna", "anna"}}, "", {}, {}, {}, {"Anna"}};
  EXPECT_FLOAT_EQ(Begin(hidden), 0.3f);
  // One for the picture on screen, one held by this test and one that Begin loaded for the new
  // step.
  EXPECT_EQ(Refs("anna"), 3);
  // The fade lasts 0.3 s. This looks at 0.25 s and the next check at 0.35 s, so the reference has
  // to go when the fade ends and not when it starts.
  scene.RunFor(0.25);
  EXPECT_EQ(Refs("anna"), 3);
  scene.RunFor(0.1);
  EXPECT_EQ(Refs("anna"), 2); // the picture she showed
  EXPECT_FLOAT_EQ(Apply(hidden), 0);
  // The hidden character never shows the picture loaded for this step, so the transition returns
  // that reference too and leaves just the test's own.
  EXPECT_EQ(Refs("anna"), 1); // the step's, not shown
  scene.RunFor(1);
  EXPECT_EQ(Refs("anna"), 1);
  AssetCache::GiveBack(mine);
}

TEST_F(GameSceneViewTest, ACharacterRemovedMidFadeGivesItsPictureBackOnce) {
  Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna"});
  scene.RunFor(1.6);
  SpritePtr mine = Load("ben");
  ASSERT_EQ(Refs("ben"), 2);
  // The Ref becomes empty when its object is destroyed, so it can be asked about Ben's object
  // after the cast has shrunk. A plain pointer would be left dangling.
  engine::Ref<engine::Object> benPicture = stage.Npc(1)->imgCharacter;
  const StepSpec fewer{"B", {{"Anna", "anna"}}, "Anna"};
  EXPECT_FLOAT_EQ(Begin(fewer), 0.3f); // Ben's fade starts, then the cast shrinks under it
  EXPECT_EQ(stage.npcArr.size(), 1u);
  EXPECT_FALSE(benPicture);
  // The reference goes back at the moment the slot is removed and not at the end of the fade. The
  // waits below check that the abandoned fade does not return it a second time.
  EXPECT_EQ(Refs("ben"), 1);
  scene.RunFor(0.5); // the fade's tweens end without touching the destroyed object
  EXPECT_EQ(Refs("ben"), 1);
  Apply(fewer);
  scene.RunFor(1);
  EXPECT_EQ(Refs("ben"), 1);
  EXPECT_EQ(Refs("anna"), 1);
  AssetCache::GiveBack(mine);
}

TEST_F(GameSceneViewTest, ACharacterSlidesOverASecondWhenASecondOneEnters) {
  const float d = 2.4f;
  Step({"B", {{"Anna", "anna"}}, "Anna"});
  scene.RunFor(1.6);
  ASSERT_FLOAT_EQ(X(0), 0);
  Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Ben"});
  // Anna starts from where she stood, without a jump. Her new place is -0.5 * 2.4 = -1.2, as the
  // left one of a pair.
  EXPECT_FLOAT_EQ(X(0), 0);
  scene.RunFor(0.5);
  EXPECT_LT(X(0), -0.1f);
  // Halfway she has to be clearly between the two places, at least 0.1 away from each; a jump at
  // either end would fail here.
  EXPECT_GT(X(0), -0.5f * d + 0.1f);
  scene.RunFor(0.52);
  EXPECT_NEAR(X(0), -0.5f * d, 1e-4);
  EXPECT_NEAR(X(1), 0.5f * d, 1e-4);
}

// ---- the stage ----

TEST_F(GameSceneViewTest, AnEmptySpeakerKeepsThePreviousOne) {
  Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Ben"});
  Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, ""});
  EXPECT_EQ(stage.currState.chFocus, "Ben");
  Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna"});
  EXPECT_EQ(stage.currState.chFocus, "Anna");
}

TEST_F(GameSceneViewTest, APhoneStepFadesEveryoneOutAndShowsNobody) {
  Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna", {}, {}, {}, {}, "Anna"});
  scene.RunFor(2);
  // The zoom reaches the first step because its character pass waits for the background to open.
  // It has to be in place here, or the -1 further down would prove nothing.
  ASSERT_EQ(stage.currState.zoomed, 0);
  StepSpec phone{"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna"};
  phone.phone = true;
  const Times t = Step(phone);
  EXPECT_FLOAT_EQ(t.close, 0.3f);
  // A phone step clears the zoom as well, so no slot stays marked as zoomed while nobody is shown.
  EXPECT_EQ(stage.currState.zoomed, -1);
  EXPECT_EQ(stage.GetNumberOfVisibleCharacters(), 0);
  scene.RunFor(1.5);
  EXPECT_NEAR(Alpha(0), 0, 1e-4);
  EXPECT_NEAR(Alpha(1), 0, 1e-4);
  // Nothing shows them: no reference is kept.
  EXPECT_EQ(Refs("anna"), 0);
  EXPECT_EQ(Refs("ben"), 0);
}

TEST_F(GameSceneViewTest, AnotherPictureOfTheSameCharacterCrossFadesTheOldOneAbove) {
  Step({"B", {{"Anna", "anna"}}, "Anna"});
  scene.RunFor(1.6);
  EXPECT_TRUE(CrossFades().empty());
  Step({"B", {{"Anna", "anna_smile"}}, "Anna"});
  std::vector<engine::world::SpriteRenderer*> copies = CrossFades();
  ASSERT_EQ(copies.size(), 1u);
  // The copy destroys itself at the end of its fade, and the Ref tells that apart from a copy that
  // is merely transparent.
  engine::Ref<engine::world::SpriteRenderer> copy = copies[0];
  EXPECT_EQ(copy->sprite, Cached("anna"));
  // The new picture takes over the slot at full size straight away. The old one lies above it and
  // fades, so the character never turns transparent during the change.
  EXPECT_EQ(copy->sortingOrder, 2);
  EXPECT_FLOAT_EQ(copy->color.a, 1);
  EXPECT_EQ(stage.Npc(0)->GetRendererSprite(), Cached("anna_smile"));
  // The slot's reference to the old picture passes to the copy, which returns it when it is
  // destroyed. The total stays at 1 until then.
  EXPECT_EQ(Refs("anna"), 1); // the copy's
  EXPECT_EQ(Refs("anna_smile"), 1);
  scene.RunFor(0.25);
  ASSERT_TRUE(copy);
  EXPECT_GT(copy->color.a, 0.05f);
  EXPECT_LT(copy->color.a, 0.95f);
  scene.RunFor(0.3);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(CrossFades().empty());
  EXPECT_EQ(Refs("anna"), 0);
  EXPECT_EQ(Refs("anna_smile"), 1);
}

TEST_F(GameSceneViewTest, ACharacterFadedOutForANewBackgroundComesBackAsEntering) {
  Step({"B", {{"Anna", "anna"}}, "Anna"});
  scene.RunFor(1.6);
  // The same picture over another background: held once, faded in again.
  Times t = Step({"C", {{"Anna", "anna"}}, "Anna"});
  // The wait ends 0.25 s after the character pass, so a character treated as already present would
  // be at full alpha here.
  scene.RunFor(t.apply + 0.25);
  EXPECT_LT(Alpha(0), 0.9f);
  scene.RunFor(1);
  EXPECT_NEAR(Alpha(0), 1, 1e-4);
  // The fade-out returned the reference of the old step and the new step brought its own, so the
  // same key is still held just once.
  EXPECT_EQ(Refs("anna"), 1);
  // Another picture over another background: no cross-fade of a picture the fade-out gave back.
  t = Step({"B", {{"Anna", "anna_smile"}}, "Anna"});
  scene.RunFor(t.apply);
  // At this time the character pass has just run. The fade-out left no old picture in the slot, so
  // there is nothing to copy, although the character is the same and the picture differs.
  EXPECT_TRUE(CrossFades().empty());
  scene.RunFor(1.2);
  EXPECT_EQ(Refs("anna"), 0);
  EXPECT_EQ(Refs("anna_smile"), 1);
  EXPECT_NEAR(Alpha(0), 1, 1e-4);
}

TEST_F(GameSceneViewTest, ARoomStoryShowsItsFirstVisibleCharacterAtTheRoomPlace) {
  const struct {
    const char* name;
    std::vector<std::string> hidden;
    int shown; // the slot at the room place
  } cases[] = {{"both visible", {}, 0}, {"the first hidden", {"Anna"}, 1}};
  // Set before the CustomInit and the step of each row. CustomInit leaves it on, so both rows play
  // as a room.
  stage.isRoomGamePlay = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step({"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Ben", {}, {}, {}, c.hidden});
    scene.RunFor(1.6);
    engine::Object& shown = *stage.Npc(c.shown)->imgCharacter;
    // The place and the scale are fixed here: the picture's height and the speaker play no part,
    // and Ben as the speaker does not displace Anna when both are visible.
    EXPECT_EQ(Transform::Of(shown).localPosition, (engine::Vec3{4.5f, -0.5f, -3}));
    EXPECT_EQ(Transform::Of(shown).localScale, (engine::Vec3{0.77f, 0.77f, 0.77f}));
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_FALSE(Shown(1 - c.shown)) << "only one character stands in a room";
  }
}

TEST_F(GameSceneViewTest, CharactersAfterTheTenthAreNotAddedAndTheirPicturesGoBack) {
  StepSpec crowd{"B"};
  // Twelve names and twelve keys, C0 to C11 with c0 to c11. The slots end at 9, so c10 and c11 are
  // loaded by the step but find no place.
  for (int i = 0; i < 12; ++i) crowd.cast.push_back({"C" + std::to_string(i), "c" + std::to_string(i)});
  Step(crowd);
  scene.RunFor(1.6);
  EXPECT_EQ(stage.currState.numberOfCharacters, 10);
  EXPECT_EQ(stage.npcArr.size(), 10u);
  EXPECT_EQ(Refs("c9"), 1);
  // The stage takes over the reference even for a character it refuses, so it has to return it, or
  // the picture would stay in the cache for good.
  EXPECT_EQ(Refs("c10"), 0);
  EXPECT_EQ(Refs("c11"), 0);
}

TEST_F(GameSceneViewTest, TheDrunkSwayStartsASecondLaterRepeatsAndIsPutBackWhenItEnds) {
  struct Sway {
    std::vector<engine::Vec3> background, character;
  };
  const auto run = [this](std::uint64_t seed) {
    scene.SetRandomSeed(seed);
    stage.CustomInit();
    Step({"B", {{"Anna", "anna"}}, "Anna"});
    scene.RunFor(1.6);
    // The sway is an offset around this place. It is kept to measure the offset and to show that
    // nothing has moved before the first sway.
    const engine::Vec3 rest = Transform::Of(*stage.Npc(0)->imgCharacter).localPosition;
    const Times on = Step({"B", {{"Anna", "anna"}}, "Anna", {"drunk"}});
    EXPECT_FLOAT_EQ(on.apply, 0);
    EXPECT_TRUE(stage.IsInvoking("InitDrunkEffect"));
    scene.RunFor(0.98);
    // Two delayed calls follow each other: the first is due after a second, and it starts the
    // repeating one. The checks at 0.98 s and 1.02 s lie on both sides of that point.
    EXPECT_FALSE(stage.IsInvoking("DrunkEffect"));
    scene.RunFor(0.04);
    EXPECT_TRUE(stage.IsInvoking("DrunkEffect")); // first sway 0.33 s later
    // Brings the clock to 1.32 s, just short of the first sway at about 1.33 s, so background and
    // character have to be exactly at rest.
    scene.RunFor(0.3);
    EXPECT_EQ(Transform::Of(*stage.imgBackground).localPosition.x, 0);
    EXPECT_EQ(Transform::Of(*stage.Npc(0)->imgCharacter).localPosition, rest);
    Sway sway;
    for (int i = 0; i < 3; ++i) {
      scene.RunFor(0.33);
      sway.background.push_back(Transform::Of(*stage.imgBackground).localPosition);
      sway.character.push_back(Transform::Of(*stage.Npc(0)->imgCharacter).localPosition);
      EXPECT_NE(sway.background.back().x, 0);
      EXPECT_LE(std::abs(sway.background.back().x), 0.12f);
      EXPECT_LE(std::abs(sway.character.back().x - rest.x), 0.12f);
      EXPECT_LE(std::abs(sway.character.back().y - rest.y), 0.12f);
    }
    // Off: blur out over 0.7 s, the sway stops at once, the background is put back 0.5 s later.
    const Times off = Step({"B", {{"Anna", "anna"}}, "Anna"});
    EXPECT_FLOAT_EQ(off.apply, 0.7f);
    EXPECT_FALSE(stage.IsInvoking("DrunkEffect"));
    scene.RunFor(0.45);
    // The repeating call has ended, but the background keeps its last offset until it is put back
    // at 0.5 s. The checks at 0.45 s and 0.52 s enclose that moment.
    EXPECT_NE(Transform::Of(*stage.imgBackground).localPosition.x, 0);
    scene.RunFor(0.07);
    EXPECT_EQ(Transform::Of(*stage.imgBackground).localPosition.x, 0);
    EXPECT_EQ(Transform::Of(*stage.imgBackground).localPosition.y, 0);
    EXPECT_EQ(Transform::Of(*stage.imgBackgroundBlurred).localPosition.x, 0);
    // Another second without movement shows that no sway left over from before comes after the
    // background was put back.
    scene.RunFor(1);
    EXPECT_EQ(Transform::Of(*stage.imgBackground).localPosition.x, 0);
    EXPECT_FALSE(stage.imgBackgroundBlurred->ActiveSelf());
    return sway;
  };
  const Sway a = run(3), b = run(3), c = run(4);
  EXPECT_EQ(a.background, b.background);
  EXPECT_EQ(a.character, b.character);
  EXPECT_NE(a.background, c.background);
}

TEST_F(GameSceneViewTest, BlurFadesInFasterWhenTheStepOpenedANewBackground) {
  const struct {
    const char* name;
    std::string background;
    // Over the same background the fade starts at once and takes 0.7 s. With a new one it waits
    // until that background opens at 0.5 s and then takes 0.5 s.
    float opensAt, seconds;
  } cases[] = {{"same background", "B", 0, 0.7f}, {"new background", "C", 0.5f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step({"B", {}, ""});
    scene.RunFor(1);
    Step({c.background, {}, "", {"blur"}});
    // The small extra makes sure that the delayed opening has run, so that the halves below are
    // measured from the start of the fade.
    if (c.opensAt > 0) scene.RunFor(c.opensAt + 0.01);
    EXPECT_TRUE(stage.imgBackgroundBlurred->ActiveSelf());
    scene.RunFor(c.seconds / 2);
    EXPECT_NEAR(stage.sprBackgroundBlurred->color.a, 0.5f, 0.04f); // linear
    scene.RunFor(c.seconds / 2);
    EXPECT_NEAR(stage.sprBackgroundBlurred->color.a, 1, 1e-4);
  }
}

TEST_F(GameSceneViewTest, TheCameraRoutineReadsTheCurrentStepsListAfterEveryWait) {
  const struct {
    const char* name;
    std::vector<gc::CameraEffect> next; // the step that starts while the first waits
    float x;                            // the background at 1.6 s
  } cases[] = {
      {"the next list, at the next index", {Effect("wait", "", "", "3s"), Effect("move", "0%", "fast")}, -6},
      {"no list any more: it ends", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step({"B", {}, ""});
    scene.RunFor(1);
    // If this list ran to its end, the background would move to +6. That value tells a routine
    // that kept its old list from one that reads the current one.
    Step({"B", {}, "", {}, {Effect("wait", "", "", "1s"), Effect("move", "100%", "fast")}});
    scene.RunFor(0.5);
    // Starts while the first routine is still waiting. At 1 s that routine wakes at index 1 and
    // finds the move to 0% in the new list, so the background is at -6 by 1.5 s. The new step's
    // own routine is still in its 3 s wait and has no part in it.
    Step({"B", {}, "", {}, c.next});
    scene.RunFor(1.1);
    EXPECT_NEAR(BackgroundX(), c.x, 1e-3);
  }
}

TEST_F(GameSceneViewTest, TheCameraZoomsOnTheSpeakerUnlessThePayloadTurnsItOff) {
  const float d = 2.4f;
  const struct {
    const char* name;
    std::vector<Cast> cast;
    std::vector<std::string> hidden;
    std::string speaker;
    float x; // the camera's x once zoomed in
  } layouts[] = {
      {"alone", {{"A", "a"}}, {}, "A", 0},
      {"second of two", {{"A", "a"}, {"B", "b"}}, {}, "B", 0.5f * d},
      {"first of two", {{"A", "a"}, {"B", "b"}}, {}, "A", -0.5f * d},
      {"far left: clamped", {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}}, {"A", "B"}, "E", -2.4f},
      {"no picture object for the speaker: x stays", {{"A", "a"}}, {}, "Z", 0},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    stage.CustomInit();
    Step({"B", l.cast, l.speaker, {}, {}, {}, l.hidden});
    scene.RunFor(1.6);
    engine::Object& cam = Camera().GetObject();
    stage.CameraZoomIn();
    scene.RunFor(0.35);
    // Taken at half of the 0.7 s: the size has to be moving already, so a jump at the end would
    // fail.
    EXPECT_LT(Camera().orthographicSize, 4.7f);
    scene.RunFor(0.36);
    // 4.8 / 1.26 is 3.809524, so the picture grows by 26% while the camera rises by 1.5.
    EXPECT_NEAR(Camera().orthographicSize, 3.809524f, 1e-4);
    EXPECT_NEAR(Transform::WorldPositionOf(cam).y, 1.5f, 1e-4);
    EXPECT_NEAR(Transform::WorldPositionOf(cam).x, l.x, 1e-4);
    stage.CameraZoomOut();
    scene.RunFor(0.71);
    EXPECT_NEAR(Camera().orthographicSize, 4.8f, 1e-4);
    EXPECT_NEAR(Transform::WorldPositionOf(cam).x, 0, 1e-4);
    EXPECT_NEAR(Transform::WorldPositionOf(cam).y, 0, 1e-4);
  }

  // The payload's automatic zoom: on, the zoom runs; off, neither direction moves the camera.
  for (const bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic zoom on" : "automatic zoom off");
    // The payload is changed before CustomInit and the step, so the whole view is built under the
    // new setting.
    Payload().config.gameplay.zoom.npc.auto_ = automatic;
    stage.CustomInit();
    Step({"B", {{"A", "a"}, {"B", "b"}}, "B"});
    scene.RunFor(1.6);
    stage.CameraZoomIn();
    scene.RunFor(0.71);
    engine::Object& cam = Camera().GetObject();
    EXPECT_NEAR(Camera().orthographicSize, automatic ? 3.809524f : 4.8f, 1e-4);
    EXPECT_NEAR(Transform::WorldPositionOf(cam).x, automatic ? 0.5f * d : 0, 1e-4);
    // The camera is put at a size and a place that no zoom would leave it in. With the automatic
    // zoom on, zooming out brings it to 4.8 and to the centre; with it off, it has to stay exactly
    // where it was put.
    Camera().orthographicSize = 3;
    Transform::Of(cam).SetWorldPosition({1, 1, -10});
    stage.CameraZoomOut();
    scene.RunFor(0.71);
    EXPECT_NEAR(Camera().orthographicSize, automatic ? 4.8f : 3, 1e-4);
    EXPECT_NEAR(Transform::WorldPositionOf(cam).x, automatic ? 0 : 1, 1e-4);
    // With the automatic zoom off nothing else moves the camera back, so the test does it.
    Transform::Of(cam).SetWorldPosition({0, 0, -10});
  }
}

TEST_F(GameSceneViewTest, PansAndZoomsOfTheCameraList) {
  const struct {
    const char* name;
    std::vector<gc::CameraEffect> list;
    // Slow takes 2 s, fast 0.5 s and an empty speed 1 s. A slow zoom followed by a fast move is
    // therefore 2.5 s long.
    float length;
    // A pan to p percent ends at x = 12 * p - 6, so 25% gives -3 and 100% gives 6. An unreadable
    // percentage counts as 0% and gives -6. A zoom that is zero, negative or unreadable changes no
    // size, which avoids a division by zero, but still takes its time so that later entries keep
    // their place.
    float x, size; // once the list has run
  } cases[] = {
      {"a 25% pan", {Effect("move", "25%", "fast")}, 0.5f, -3, 4.8f},
      {"a 50% pan", {Effect("move", "50%", "")}, 1, 0, 4.8f},
      {"a pan of an unreadable percentage: 0%", {Effect("move", "x%", "")}, 1, -6, 4.8f},
      {"a pan to the centre", {Effect("move", "right_to_left", "fast"), Effect("move", "center", "fast")}, 1, 0, 4.8f},
      {"zoom 200%", {Effect("zoom", "", "fast", "", "200%")}, 0.5f, 0, 2.4f},
      {"zoom 0%: no size, the wait kept",
       {Effect("zoom", "", "slow", "", "0%"), Effect("move", "100%", "fast")},
       2.5f,
       6,
       4.8f},
      {"zoom of a negative percentage",
       {Effect("zoom", "", "slow", "", "-50%"), Effect("move", "100%", "fast")},
       2.5f,
       6,
       4.8f},
      {"zoom of abc", {Effect("zoom", "", "slow", "", "abc"), Effect("move", "100%", "fast")}, 2.5f, 6, 4.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step({"B", {}, ""});
    scene.RunFor(1);
    const Times t = Step({"B", {}, "", {}, c.list});
    EXPECT_FLOAT_EQ(t.apply, c.length);
    if (c.length > 0.5f) {
      // Stops half a second before the end of the list. In the longer lists with an unusable zoom
      // this is when the last move begins, so a size changed by that zoom would show.
      scene.RunFor(c.length - 0.5f);
      EXPECT_NEAR(Camera().orthographicSize, 4.8f, 1e-4) << "the size is kept through the waits";
    }
    scene.RunFor(0.55);
    EXPECT_NEAR(BackgroundX(), c.x, 1e-3);
    EXPECT_NEAR(Camera().orthographicSize, c.size, 1e-3);
  }
}

TEST_F(GameSceneViewTest, TheTransitionOfEachPairOfSnapshots) {
  const StepSpec plain{"B", {{"Anna", "anna"}}, "Anna"};
  // Each row differs from the plain step in what its lambda changes, so the times it expects come
  // from that one difference.
  const auto with = [&plain](auto change) {
    StepSpec s = plain;
    change(s);
    return s;
  };
  const auto background = [](std::string b) { return [b](StepSpec& s) { s.background = b; }; };
  const auto filters = [](std::vector<std::string> f) { return [f](StepSpec& s) { s.filters = f; }; };
  const auto zoom = [](StepSpec& s) { s.zoom = "Anna"; };
  const struct {
    const char* name;
    StepSpec prev, curr;
    float close, apply;
    // A new background is due after the fade to black, and the pass after the opening and the
    // camera list. With both lists this gives 0.5 s for `open`, 0.5 + 0.5 + 2 = 3 s for `pass`
    // and, with the actor's 3 s, 6 s for `apply`. A blur that ends holds all of them back by 0.7
    // s.
    float open, pass; // due times of the new background with the filters, and of the character pass
  } cases[] = {
      {"the same view", plain, plain, 0, 0, 0, 0},
      {"another background", plain, with(background("C")), 0.3f, 1, 0.5f, 1},
      {"to black", plain, with(background("")), 0.3f, 0.5f, 0.5f, 0.5f},
      {"from black", with(background("")), plain, 0.3f, 0.5f, 0, 0.5f},
      {"a character leaves", plain, with([](StepSpec& s) { s.cast.clear(); }), 0.3f, 0, 0, 0},
      {"a character enters", with([](StepSpec& s) { s.cast.clear(); }), plain, 0, 0, 0, 0},
      {"another picture of the speaker", plain, with([](StepSpec& s) { s.cast[0].picture = "anna2"; }), 0, 0, 0, 0},
      {"blur on", plain, with(filters({"blur"})), 0, 0, 0, 0},
      {"blur off", with(filters({"blur"})), plain, 0, 0.7f, 0.7f, 0.7f},
      {"thoughts off", with(filters({"thoughts"})), plain, 0, 0.7f, 0.7f, 0.7f},
      {"trauma off", with(filters({"trauma"})), plain, 0, 0.7f, 0.7f, 0.7f},
      {"drunk off", with(filters({"drunk"})), plain, 0, 0.7f, 0.7f, 0.7f},
      {"flashback off", with(filters({"flashback", "black", "blood"})), plain, 0, 0, 0, 0},
      {"zoom off (its blur goes too)", with(zoom), plain, 0, 0.7f, 0.7f, 0.7f},
      {"camera effects", plain, with([](StepSpec& s) { s.camera = {Effect("wait", "", "", "2s")}; }), 0, 2, 0, 2},
      {"actor effects", plain, with([](StepSpec& s) { s.actor = {Effect("move", "to_left", "fast")}; }), 0, 0.5f, 0, 0},
      {"another background with both lists", plain, with([](StepSpec& s) {
         s.background = "C";
         s.camera = {Effect("move", "center", "slow")};
         s.actor = {Effect("wait", "", "", "3s")};
       }),
       0.3f, 6, 0.5f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step(c.prev);
    // Lets the previous step finish completely, its delayed calls included, so that a call found
    // pending later belongs to the step under test.
    scene.RunFor(2.5);
    const float close = Begin(c.curr);
    EXPECT_FLOAT_EQ(close, c.close);
    if (close > 0) scene.RunFor(close);
    EXPECT_FLOAT_EQ(Apply(c.curr), c.apply);
    // Each delayed call is due when it stops pending; 0 when it ran at once.
    const char* names[] = {"Anim_OpenNewBackground", "Anim_StartSceneFilters", "Anim_SceneAnimNew"};
    // The background and the filters share one time, so that the new picture is never seen with
    // the filters of the old step.
    const float expected[] = {c.open, c.open, c.pass};
    float due[3] = {};
    bool pending[3];
    // Read before the first frame: a call that ran at once inside Apply is not pending here, and
    // its time stays 0.
    for (int i = 0; i < 3; ++i) pending[i] = stage.IsInvoking(names[i]);
    constexpr double kFrame = 1.0 / 60;
    // 480 frames are 8 s, more than the longest transition in the table, which takes 6 s.
    for (int frame = 1; frame <= 60 * 8; ++frame) {
      scene.Tick(kFrame);
      for (int i = 0; i < 3; ++i)
        if (pending[i] && !stage.IsInvoking(names[i])) {
          pending[i] = false;
          due[i] = static_cast<float>(frame * kFrame);
        }
    }
    // The calls run on frames, so one may be noticed up to a whole frame after its exact time.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(due[i], expected[i], kFrame + 1e-4) << names[i];
  }
}

TEST_F(GameSceneViewTest, TheBackgroundFillsTheScreenAndATextureOfNoSizeCountsAsNone) {
  // The screen is 1080 x 1920.
  const struct {
    const char* name;
    int width, height; // of the texture
    // Two scales are possible: 1035 / height, and 900 / 1920 * 1.1 * 1080 / width. The larger one
    // is expected, so no edge of the screen stays bare. For 400 x 300 they are 3.45 and about
    // 1.39, for 100 x 2000 about 0.52 and 5.57.
    float scale;
    bool blurred;
  } cases[] = {
      {"wide: by its height", 400, 300, 1035.0f / 300, true},
      {"narrow: by the screen's width", 100, 2000, 900.0f / 1920 * 1.1f * 1080 / 100, true},
      {"no width", 0, 300, 1, false},
      {"no height", 400, 0, 1, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    const std::string key = "bg" + std::to_string(n++);
    Load(key, c.height, c.width); // the texture's size; the extra reference stays
    Step({key, {}, ""});
    scene.RunFor(1);
    EXPECT_EQ(stage.sprBackground->sprite, Cached(key));
    const engine::Vec3 scale = Transform::Of(*stage.imgBackground).localScale;
    EXPECT_NEAR(scale.x, c.scale, 1e-4);
    EXPECT_NEAR(scale.y, c.scale, 1e-4);
    EXPECT_EQ(stage.sprBackgroundBlurred->sprite != nullptr, c.blurred);
    // The blurred picture has half the pixels in each direction, so it needs twice the scale to
    // cover the same area.
    EXPECT_NEAR(Transform::Of(*stage.imgBackgroundBlurred).localScale.x, c.scale * 2, 1e-4); // downsampled once
  }
}

TEST_F(GameSceneViewTest, ARepeatedBackgroundIsHeldOnce) {
  for (int i = 0; i < 3; ++i) {
    Step({"B", {}, ""});
    scene.RunFor(1);
    // Each step loads B again, but the stage keeps one reference and returns the one that came
    // with the repeat. Otherwise the count would climb to 3.
    EXPECT_EQ(Refs("B"), 1);
  }
  Step({"C", {}, ""});
  EXPECT_EQ(Refs("B"), 1); // shown until the fade to black ends
  scene.RunFor(0.51);
  EXPECT_EQ(Refs("B"), 0);
  EXPECT_EQ(Refs("C"), 1);
  stage.CustomDone();
  // No frame runs in between: the background's reference goes back within CustomDone itself.
  EXPECT_EQ(Refs("C"), 0);
}

TEST_F(GameSceneViewTest, AZoomKeptFromTheStepBeforePosesOnlyTheZoomedCharacterAtOnce) {
  // A camera wait holds the character pass back, so that the incoming line's zoom reaches it.
  StepSpec spec{"B", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna", {}, {Effect("wait", "", "", "1s")}};
  spec.zoom = "Anna";
  Step(spec);
  scene.RunFor(3);
  // The scale of the slot that is not zoomed. Both pictures have the same height, so it serves as
  // the base for Anna as well.
  const float base = stage.Npc(1)->baseScale.x;
  ASSERT_NEAR(Transform::Of(*stage.Npc(0)->imgCharacter).localScale.x, base * 1.32f, 1e-4);
  const float benY = Y(1);
  const Times t = Step(spec); // the zoom is set again after the transition: out, then at once back in
  // StartAdding drops the zoom, so the step sees a zoom that ended and allows 0.7 s for it, plus
  // the 1 s camera wait.
  EXPECT_FLOAT_EQ(t.apply, 0.7f + 1);
  // Just 0.02 s after the character pass the pose is checked. A zoom that was played again over
  // time would still be on its way and fail.
  scene.RunFor(t.apply + 0.02);
  EXPECT_NEAR(Transform::Of(*stage.Npc(0)->imgCharacter).localScale.x, base * 1.32f, 1e-4);
  EXPECT_NEAR(Y(0), -2.32f, 1e-4);
  // Ben was never zoomed, so neither scale nor height may change when the zoom of the other slot
  // is put back.
  EXPECT_NEAR(Transform::Of(*stage.Npc(1)->imgCharacter).localScale.x, base, 1e-4);
  EXPECT_NEAR(Y(1), benY, 1e-4);
}

// ---- skeletal characters ----

TEST_F(GameSceneViewTest, ASkeletalSpeakerTalksWithItsFaceAndStopsBackToIt) {
  const struct {
    // The face picks the animation and "_speak" is added while the character talks. Both spellings
    // of "in-love" lead to "love", while an empty face and "zoom" fall back to "stay".
    std::string face, speaking, still;
  } cases[] = {
      {"in-love", "love_speak", "love"}, {"inlove", "love_speak", "love"},        {"", "stay_speak", "stay"},
      {"zoom", "stay_speak", "stay"},    {"default", "default_speak", "default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("face " + c.face);
    stage.CustomInit();
    StepSpec spec{"B", {{"Noel", "", Noel()}}, "Noel"};
    spec.face = c.face; // set after the transition: the character pass after the new background reads it
    Step(spec);
    // The skeleton is built in the character pass at 0.5 s, so 0.1 s later it exists and has just
    // started to fade in.
    scene.RunFor(0.6);
    engine::skeleton::SkeletonAnimation* noel = Skeleton(0);
    ASSERT_NE(noel, nullptr);
    EXPECT_EQ(noel->AnimationName(), c.speaking);
    EXPECT_EQ(stage.currentSpeakAnimCharacter.Get(), noel);
    stage.StopSpeakAnimation();
    EXPECT_EQ(noel->AnimationName(), c.still);
    stage.StopSpeakAnimation(); // no "_speak" left: stays
    EXPECT_EQ(noel->AnimationName(), c.still);
  }
  // Built under the panel, named after its picture, 5 units down at the skeleton scale, faded in over a second.
  engine::skeleton::SkeletonAnimation& noel = *Skeleton(0);
  engine::Object& object = noel.GetObject();
  EXPECT_EQ(object.Parent(), stage.charactersPanel.Get());
  EXPECT_EQ(object.Name(), "noel");
  EXPECT_EQ(noel.sortingOrder, 10);
  EXPECT_TRUE(noel.loop);
  EXPECT_NEAR(Transform::WorldPositionOf(object).y, -5, 1e-4);
  EXPECT_EQ(Transform::Of(object).localScale, stage.baseAnimScale);
  EXPECT_LT(noel.alpha, 0.9f);
  scene.RunFor(1);
  EXPECT_NEAR(noel.alpha, 1, 1e-4);
  EXPECT_TRUE(Reports().empty());

  // Talking again, then the next step's closing stops it; another speaker leaves the skeleton still.
  noel.SetAnimation("default_speak", true);
  // The step passes the very asset the slot already holds, and the skeleton is kept and not built
  // again. The pointer comparison below depends on that.
  Step({"B", {{"Noel", "", stage.Npc(0)->animAsset}, {"Anna", "anna"}}, "Anna"});
  EXPECT_EQ(Skeleton(0), &noel);
  EXPECT_EQ(noel.AnimationName(), "default");
  EXPECT_EQ(stage.currentSpeakAnimCharacter.Get(), nullptr);
}

// A slot taken over by another character: what the one leaving showed fades out, skeleton or picture, whatever
// kind the newcomer is; a skeleton's fade adds no time.
TEST_F(GameSceneViewTest, WhoeverLeavesASlotFadesOutWhatItShowed) {
  const auto noel = Noel();
  const Cast anna{"Anna", "anna"}, noel1{"Noel", "", noel}, noel2{"Noel 2", "", noel};
  const struct {
    const char* name;
    Cast first, next;
    // Just picture objects add closing time. A skeleton replaced by another skeleton fades as
    // well, but the step does not wait for it.
    float close; // an empty picture object fades as well
  } cases[] = {
      {"a skeleton replaced by a picture character", noel1, anna, 0.3f},
      {"a skeleton replaced by another skeleton", noel1, noel2, 0},
      {"a picture character replaced by a skeleton", anna, noel1, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step({"B", {c.first}, c.first.name});
    scene.RunFor(1.6);
    // Held apart from the slot, because the slot lets go of its old skeleton at once while the
    // object lives on until it has faded.
    engine::Ref<engine::skeleton::SkeletonAnimation> oldSkeleton = Skeleton(0);
    ASSERT_EQ(oldSkeleton != nullptr, c.first.skeleton != nullptr);
    const float close = Begin({"B", {c.next}, c.next.name});
    EXPECT_FLOAT_EQ(close, c.close);
    EXPECT_EQ(Skeleton(0), nullptr); // forgotten at once
    scene.RunFor(0.15);
    // The old skeleton is read through the kept Ref and the old picture through the slot, whose
    // picture object is used again.
    const float halfway = oldSkeleton ? oldSkeleton->alpha : Alpha(0);
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    // Together 0.35 s, just past the 0.3 s of the fade, so what was leaving has to be gone before
    // Apply brings in the newcomer.
    scene.RunFor(0.2);
    if (c.first.skeleton) {
      EXPECT_FALSE(oldSkeleton); // destroyed once faded
    } else {
      EXPECT_NEAR(Alpha(0), 0, 1e-4);
      EXPECT_EQ(Refs("anna"), 0); // given back once faded
    }
    Apply({"B", {c.next}, c.next.name});
    scene.RunFor(1.2);
    if (c.next.skeleton) {
      ASSERT_NE(Skeleton(0), nullptr);
      EXPECT_NEAR(Skeleton(0)->alpha, 1, 1e-4);
    } else {
      EXPECT_TRUE(Shown(0));
    }
  }
}

TEST_F(GameSceneViewTest, ActorEffectsMoveAndZoomASkeletalSpeakerFiveUnitsLower) {
  const struct {
    const char* name;
    gc::CameraEffect effect;
    engine::Vec2 start, end; // world x and y
    // A zoom scales the skeleton and also its distance from the centre, so 150% moves it from -5
    // to -5 * 1.5 = -7.5 and 50% to -2.5. The end points of the moves lie 5 lower than a
    // picture's, for example 10.4 - 5 = 5.4.
    float zoom;              // of the skeleton scale
  } cases[] = {
      {"zoom 150%", Effect("zoom", "", "fast", "", "150%"), {0, -5}, {0, -7.5f}, 1.5f},
      {"zoom 50%", Effect("zoom", "", "fast", "", "50%"), {0, -5}, {0, -2.5f}, 0.5f},
      {"appear from the left", Effect("appear", "from_left", "fast"), {-18, -5}, {0, -5}, 1},
      {"move to the top", Effect("move", "to_top", "fast"), {0, -5}, {0, 5.4f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    const auto noel = Noel();
    Step({"B", {{"Noel", "", noel}}, "Noel"});
    scene.RunFor(1.6);
    ASSERT_NE(Skeleton(0), nullptr);
    engine::Object& object = Skeleton(0)->GetObject();
    const Times t = Step({"B", {{"Noel", "", noel}}, "Noel", {}, {}, {c.effect}});
    EXPECT_FLOAT_EQ(t.apply, 0.5f);
    // The same asset pointer is cast again, so the effect has to act on the existing object; a
    // rebuilt one would start its fade anew.
    EXPECT_EQ(Skeleton(0), object.GetComponent<engine::skeleton::SkeletonAnimation>()); // kept
    const engine::Vec3 start = Transform::WorldPositionOf(object);
    EXPECT_NEAR(start.x, c.start.x, 1e-4);
    EXPECT_NEAR(start.y, c.start.y, 1e-4);
    scene.RunFor(0.52);
    const engine::Vec3 end = Transform::WorldPositionOf(object);
    EXPECT_NEAR(end.x, c.end.x, 1e-3);
    EXPECT_NEAR(end.y, c.end.y, 1e-3);
    EXPECT_NEAR(Transform::Of(object).localScale.x, 0.58f * c.zoom, 1e-4);
    EXPECT_NEAR(Transform::Of(object).localScale.y, 0.58f * c.zoom, 1e-4);
  }
}

TEST_F(GameSceneViewTest, ASkeletonThatCannotBeBuiltIsReportedAndTheStepGoesOn) {
  InGameWrapperState& position = Wrapper().inGameState;
  position.game_id = 16;
  position.chapter_slug = "winter-waltz";
  position.plan_no = 4;
  // The expected text is built from the same position by the same function, so the test checks
  // that the report names the place in the story without fixing its wording here.
  const std::string where = ErrorReporting::BuildSoftError_GameInfo(position);
  const std::string html = "<html><body>502 Bad Gateway</body></html>";
  const struct {
    const char* name;
    std::map<std::string, std::string> replaced; // "" not downloaded
    bool noFiles;
    bool logsHtml;
  } cases[] = {
      {"no files in the record", {}, true, false},
      {"the skeleton data not downloaded", {{"noel", ""}}, false, false},
      {"the atlas text not downloaded", {{"noel.atlas", ""}}, false, false},
      {"the picture not downloaded", {{"noel.png", ""}}, false, false},
      {"a picture that does not decode", {{"noel.png", "not a picture"}}, false, false},
      {"skeleton data cut short", {{"noel", R"({"bones":[{"name":"root"})"}}, false, false},
      {"an HTML page for the skeleton data", {{"noel", html}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    transport->ClearSent();
    // Without this a file stored by an earlier row would still be found, and the rows for missing
    // files would build their skeleton after all.
    AssetCache::Instance().items.clear();
    std::shared_ptr<const gc::Asset1> noel = Noel(c.replaced);
    if (c.noFiles) {
      // The asset is const once Noel returns it, so the row without files works on a copy.
      auto bare = std::make_shared<gc::Asset1>(*noel);
      bare->files.clear();
      noel = bare;
    }
    engine::LogCapture log;
    const Times t = Step({"B", {{"Noel", "", noel}, {"Anna", "anna"}}, "Noel"});
    EXPECT_FLOAT_EQ(t.apply, 0.5f);
    scene.RunFor(1.6);
    EXPECT_EQ(Skeleton(0), nullptr);
    // The failure must stay within slot 0: Anna in slot 1 was added after it and still has to
    // appear.
    EXPECT_TRUE(Shown(1)) << "the other slots go on";
    EXPECT_EQ(stage.currentSpeakAnimCharacter.Get(), nullptr);
    std::vector<std::string> reports = Reports();
    // Other soft errors may be posted during the step. Just the reports that mention this call are
    // counted, and there has to be exactly one for each row.
    std::erase_if(reports, [](const std::string& r) { return r.find("SetAnimatedCharacter") == std::string::npos; });
    ASSERT_EQ(reports.size(), 1u);
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix; the details of the crash may follow.
    EXPECT_EQ(reports[0].rfind("Try/Catch error: SetAnimatedCharacter\nCrashed. " + where, 0), 0u) << reports[0];
    // The check works in both directions: the HTML page has to produce this log line, and the
    // other rows, the JSON cut short among them, must not.
    EXPECT_EQ(log.Contains("Skeleton JSON seems to be invalid. Game: " + where), c.logsHtml) << log.Text();
  }
}

} // namespace
} // namespace fk
