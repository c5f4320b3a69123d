/*
 * Drives a headless Scene frame by frame and checks what its objects, components, singletons,
 * delayed calls, events, routines and frame hooks do. Most tests append short strings to a Journal
 * from hooks or callbacks, then compare the whole list, so a missing, repeated or misplaced call
 * shows up as a difference. Time moves only when a test calls Tick, RunFrames or RunFor, which
 * makes frame numbers exact. Destruction is checked in two steps: hooks and handles react inside
 * Destroy, while memory is released by the following Tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Component {
public:
  // Keeps a reference to the journal, so the journal must outlive the component. The optional flag
  // lets a test tell the destructor, which releases memory, from the OnDestroy hook, which runs
  // earlier.
  Recorder(std::vector<std::string>& journal, std::string tag, bool* freed = nullptr)
      : journal_(journal), tag_(std::move(tag)), freed_(freed) {}
  ~Recorder() override {
    if (freed_) *freed_ = true;
  }

protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  // Writes tag and hook as one entry, such as "a:Awake", so that several recorders can share a
  // journal.
  void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string tag_;
  bool* freed_;
};

// Adds no behaviour of its own. It serves where a test needs just an owner for calls, listeners
// and routines, or a type to look up.
class Plain : public Component {};

using Journal = std::vector<std::string>;

} // namespace

TEST(SceneLifecycle, HooksRunInOrderAcrossActivation) {
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  Object& o = scene.CreateObject("A");
  o.AddComponent<Recorder>(j, "a");
  // Adding to an active object runs Awake and OnEnable before AddComponent returns; Start waits
  // for the first tick.
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  scene.Tick(0.1);
  scene.Tick(0.1);
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));

  j.clear();
  o.SetActive(false);
  scene.Tick(0.1); // no Update while inactive
  o.SetActive(true);
  scene.Tick(0.1); // Start is not repeated
  // The hooks run inside Destroy: the check below sees OnDisable and OnDestroy with no tick in
  // between.
  scene.Destroy(o);
  EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnEnable", "a:Update", "a:OnDisable", "a:OnDestroy"}));
}

TEST(SceneLifecycle, InactiveParentDefersAwakeUntilActivation) {
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  Object& parent = scene.CreateObject("P");
  // Must come before the component is added; on an active parent, Awake would already have run
  // inside AddComponent.
  parent.SetActive(false);
  Object& child = scene.CreateObject("C", &parent);
  child.AddComponent<Recorder>(j, "c");
  scene.Tick(0.1);
  EXPECT_TRUE(j.empty());
  // ActiveSelf is the child's own flag, which nobody cleared; ActiveInHierarchy also takes the
  // inactive parent into account.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  scene.Tick(0.1);
  EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));
}

TEST(SceneLifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  Object& o = scene.CreateObject("A");
  auto& r = o.AddComponent<Recorder>(j, "a");
  // Awake and OnEnable ran during AddComponent, so disabling now gives a matching OnDisable. Start
  // has not run yet and stays pending through the tick.
  r.SetEnabled(false);
  scene.Tick(0.1);
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  j.clear();
  r.SetEnabled(true);
  scene.Tick(0.1);
  // The pending Start comes after the new OnEnable and before the first Update, all by the end of
  // one tick.
  EXPECT_EQ(j, (Journal{"a:OnEnable", "a:Start", "a:Update"}));
}

TEST(SceneLifecycle, ThrowingUpdateIsLoggedAndOthersRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  // Created ahead of the recorder, so if updates follow creation order, an exception that broke
  // off the walk would cost the recorder its Update.
  scene.CreateObject("T").AddComponent<Thrower>();
  scene.CreateObject("R").AddComponent<Recorder>(j, "r");
  // Has to exist before the tick, since the message is logged while the frame runs.
  LogCapture log;
  scene.Tick(0.1);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(j.back(), "r:Update");
}

TEST(SceneDestroy, ReadsAsGoneAtOnceAndIsFreedAtEndOfFrame) {
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  bool freed = false;
  Object& parent = scene.CreateObject("P");
  Object& child = scene.CreateObject("C", &parent);
  auto& rec = child.AddComponent<Recorder>(j, "c", &freed);
  Ref<Recorder> handle(&rec);
  Ref<Object> childHandle(&child);

  // Only the parent is named, yet the child and its component go with it: their handles read as
  // empty and the child's hook has run.
  scene.Destroy(parent);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(scene.RootCount(), 0u);
  EXPECT_EQ(scene.Find("/P/C"), nullptr);
  EXPECT_FALSE(freed); // memory stays valid for the rest of the frame
  // OnDestroy has already run here while the flag is still false, which separates the hook from
  // the destructor.
  EXPECT_EQ(j.back(), "c:OnDestroy");
  scene.Tick(0.1);
  EXPECT_TRUE(freed);
}

TEST(SceneDestroy, DestroyedChildLeavesItsParent) {
  Scene scene;
  Object& parent = scene.CreateObject("P");
  Object& a = scene.CreateObject("A", &parent);
  scene.CreateObject("B", &parent);
  scene.Destroy(a);
  // No tick has run, so the child list shrinks inside Destroy and "B" moves from index 1 to 0. The
  // ASSERT stops the test before a missing child is dereferenced.
  ASSERT_EQ(parent.ChildCount(), 1u);
  EXPECT_EQ(parent.Child(0)->Name(), "B");
  EXPECT_EQ(parent.GetComponent<Plain>(), nullptr);
}

TEST(SceneDestroy, CallbacksOfADestroyedOwnerNeverRun) {
  Scene scene;
  Object& o = scene.CreateObject("Owner");
  auto& owner = o.AddComponent<Plain>();
  bool delayedRan = false, routineResumed = false, listenerRan = false, routineFrameFreed = false;
  Event<> event;

  owner.Invoke("Later", 1.0, [&] { delayedRan = true; });
  // Lives in the coroutine's frame, so its destructor reports when that frame is destroyed, even
  // if the body is never resumed.
  struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
  };
  // The flags are passed as parameters because a coroutine copies those into its frame. Captures
  // would stay in the temporary lambda, which is gone at the end of this statement while the
  // routine is still waiting.
  owner.StartRoutine([](bool* resumed, bool* freedFlag) -> Routine {
    Guard g{freedFlag};
    // StartRoutine runs the body up to here at once, so the guard already exists when the owner is
    // destroyed.
    co_await Seconds(1.0);
    *resumed = true;
  }(&routineResumed, &routineFrameFreed));
  // Passing the owner ties the listener to its lifetime; Raise below then skips it although nobody
  // called Remove.
  event.Add(owner, [&] { listenerRan = true; });

  scene.Destroy(o);
  EXPECT_TRUE(routineFrameFreed); // the routine's frame is gone with its host
  // Two seconds go well past both one-second waits, so a surviving call or routine would have run.
  scene.RunFor(2.0);
  event.Raise();
  EXPECT_FALSE(delayedRan);
  EXPECT_FALSE(routineResumed);
  EXPECT_FALSE(listenerRan);
  EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST(SceneDestroy, DestroyingAComponentKeepsItsObject) {
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  Object& o = scene.CreateObject("O");
  auto& rec = o.AddComponent<Recorder>(j, "r");
  scene.Destroy(rec);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(o.IsAlive());
  EXPECT_EQ(j.back(), "r:OnDestroy");
  scene.Tick(0.1);
  // Still the last entry after the tick that frees the component: no Update and no further hook
  // followed.
  EXPECT_EQ(j.back(), "r:OnDestroy");
}

namespace {

// A component whose destroy hooks act on the tree while it is being destroyed.
class ActsWhileDying : public Component {
public:
  // Either may be left empty, and calling an empty std::function throws, hence the tests before
  // the calls.
  std::function<void(ActsWhileDying&)> onDisable, onDestroy;
  int destroys = 0;

protected:
  void OnDisable() override {
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    // Counted before the action runs, so a nested Destroy that entered the hook again would leave
    // 2 here instead of 1.
    ++destroys;
    if (onDestroy) onDestroy(*this);
  }
};

} // namespace

// Destroy hooks that add components, destroy themselves or a sibling, or move a sibling object away: each hook runs
// once, nothing is read after it is freed (the sanitizers run this too), and what left the dying object lives on.
TEST(SceneDestroy, HooksThatChangeTheTreeWhileItIsDestroyedAreSafe) {
  struct Case {
    const char* name;
    bool destroyObject; // else the component alone
    // Only installs hooks on the component; they fire later, inside Destroy.
    std::function<void(ActsWhileDying&, Object& sibling)> act;
    // Child1 goes down with the parent unless a hook moves it out first. When just the component
    // is destroyed, the parent and its children stay.
    bool siblingSurvives;
  } cases[] = {
      {"adds components in OnDisable", true,
       [](ActsWhileDying& c, Object&) {
         c.onDisable = [](ActsWhileDying& self) {
           for (int i = 0; i < 64; ++i) self.GetObject().AddComponent<Plain>(); // the list grows under the walk
         };
       },
       false},
      {"adds components in OnDestroy, component destroyed", false,
       [](ActsWhileDying& c, Object&) {
         c.onDestroy = [](ActsWhileDying& self) {
           for (int i = 0; i < 64; ++i) self.GetObject().AddComponent<Plain>();
         };
       },
       true},
      {"destroys itself in OnDestroy", true,
       [](ActsWhileDying& c, Object&) { c.onDestroy = [](ActsWhileDying& self) { self.GetScene().Destroy(self); }; },
       false},
      {"destroys itself in OnDestroy, component destroyed", false,
       [](ActsWhileDying& c, Object&) { c.onDestroy = [](ActsWhileDying& self) { self.GetScene().Destroy(self); }; },
       true},
      {"destroys its object in OnDestroy", false,
       [](ActsWhileDying& c, Object&) {
         // Destroys the object "Dying" from the hook of its own component. Child1 sits beside that
         // object, not below it, so it survives.
         c.onDestroy = [](ActsWhileDying& self) { self.GetScene().Destroy(self.GetObject()); };
       },
       true},
      {"moves a sibling object away in OnDestroy", true,
       [](ActsWhileDying& c, Object& sibling) {
         // A null parent makes Child1 a root while its old parent is being torn down, so it must
         // escape both the walk and the later freeing.
         c.onDestroy = [&sibling](ActsWhileDying&) { sibling.SetParent(nullptr); };
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Object& parent = scene.CreateObject("Parent");
    Object& dying = scene.CreateObject("Dying", &parent);
    for (int i = 0; i < 3; ++i) scene.CreateObject("Child" + std::to_string(i), &parent);
    Object& sibling = *parent.Find("Child1");
    auto& actor = dying.AddComponent<ActsWhileDying>();
    c.act(actor, sibling);
    // The component sits on the parent itself when the test destroys the object, so its hooks see the siblings.
    ActsWhileDying* subject = &actor;
    if (c.destroyObject) {
      // Both components get the action in this branch: the one on "Dying" runs as part of the
      // subtree, and the one on the parent is the subject that is checked.
      auto& onParent = parent.AddComponent<ActsWhileDying>();
      c.act(onParent, sibling);
      subject = &onParent;
    }
    Ref<ActsWhileDying> watched(subject);
    Ref<Object> siblingRef(&sibling);
    if (c.destroyObject)
      scene.Destroy(parent);
    else
      scene.Destroy(*subject);
    EXPECT_FALSE(watched.Get());
    // Reads through a raw pointer, so this has to stay before the Tick below, which frees the
    // component.
    EXPECT_EQ(subject->destroys, 1); // still in memory until the end of the frame
    EXPECT_EQ(siblingRef.Get() != nullptr, c.siblingSurvives);
    scene.Tick(0.1); // frees what was destroyed
    // Asked again after the freeing, because a sibling that was moved away must not be released
    // along with its old parent.
    EXPECT_EQ(siblingRef.Get() != nullptr, c.siblingSurvives);
  }
}

TEST(SceneTree, PathsFindAndChildren) {
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
  Object& panel = scene.CreateObject("Panel", &canvas);
  Object& label = scene.CreateObject("Label", &panel);
  Object& other = scene.CreateObject("Other");
  scene.CreateObject("Label", &other);

  EXPECT_EQ(label.Path(), "/Canvas/Panel/Label");
  // A leading slash anchors the path at the roots, so "/Panel" finds nothing while "Panel/Label"
  // matches below Canvas. Plain "Label" matches two objects and gives the one under Canvas.
  struct Case {
    const char* path;
    Object* expected;
  } cases[] = {
      {"/Canvas", &canvas}, {"/Canvas/Panel/Label", &label}, {"Panel/Label", &label}, {"Label", &label},
      {"/Panel", nullptr},  {"/Canvas/Missing", nullptr},    {"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(scene.Find(c.path), c.expected) << c.path;
  EXPECT_EQ(canvas.Find("Panel/Label"), &label);
  EXPECT_EQ(canvas.Child(0), &panel);
  // An index past the last child gives null, so callers can probe without checking the count.
  EXPECT_EQ(canvas.Child(1), nullptr);

  // The second argument is the place among the new siblings. "Other" already has a child, so 0
  // puts the moved label ahead of it; both keep the name "Label".
  label.SetParent(&other, 0);
  EXPECT_EQ(label.Path(), "/Other/Label");
  EXPECT_EQ(other.Child(0), &label);
  EXPECT_EQ(panel.ChildCount(), 0u);
  canvas.SetParent(&panel); // a cycle is refused
  EXPECT_EQ(canvas.Parent(), nullptr);
}

TEST(SceneTree, UnloadKeepsPersistentRoots) {
  Scene scene;
  scene.CreateObject("Level");
  scene.CreateObject("Keep").DontDestroyOnLoad();
  scene.UnloadScene();
  // Counted without a tick: "Level" leaves the roots during UnloadScene itself.
  ASSERT_EQ(scene.RootCount(), 1u);
  EXPECT_EQ(scene.Root(0)->Name(), "Keep");
}

// ---- singletons ----

namespace {
// Each class passes itself as template argument, so each has an instance of its own. FirstScreen
// names no rule and gets the default, under which the first instance wins.
class AudioService : public PersistentSingleton<AudioService> {};
class FirstScreen : public SceneSingleton<FirstScreen> {};
class LatestScreen : public SceneSingleton<LatestScreen, SingletonRule::LatestWins> {};
} // namespace

TEST(Singletons, PersistentInstanceIsCreatedOnceAndSurvivesSceneLoads) {
  Scene scene;
  // HasInstance only asks; the object is created by the first Instance call below.
  EXPECT_FALSE(AudioService::HasInstance());
  AudioService& a = AudioService::Instance();
  EXPECT_EQ(&AudioService::Instance(), &a);
  EXPECT_EQ(a.GetObject().Name(), "_AudioService");
  scene.UnloadScene();
  scene.Tick(0.1);
  EXPECT_EQ(&AudioService::Instance(), &a);
  EXPECT_EQ(scene.Find("/_AudioService"), &a.GetObject());
}

TEST(Singletons, PersistentInstanceDoesNotOutliveItsScene) {
  {
    // The inner block ends this scene before the second one is built, so an instance pointer kept
    // from it would dangle.
    Scene first;
    AudioService::Instance();
  }
  Scene second;
  EXPECT_FALSE(AudioService::HasInstance());
  EXPECT_EQ(AudioService::Instance().GetObject().Path(), "/_AudioService");
}

TEST(Singletons, FirstWinsDestroysTheLaterObjectAtOnce) {
  Scene scene;
  Object& first = scene.CreateObject("First");
  auto& a = first.AddComponent<FirstScreen>();
  Object& second = scene.CreateObject("Second");
  // The returned reference is dropped because the object is destroyed during this call. "second"
  // can still be asked IsAlive, as its memory lasts until the end of the frame.
  second.AddComponent<FirstScreen>();
  EXPECT_EQ(FirstScreen::Instance(), &a);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(scene.RootCount(), 1u);
}

TEST(Singletons, LatestWinsTakesOver) {
  Scene scene;
  scene.CreateObject("One").AddComponent<LatestScreen>();
  auto& b = scene.CreateObject("Two").AddComponent<LatestScreen>();
  EXPECT_EQ(LatestScreen::Instance(), &b);
  // Under LatestWins the earlier object stays in the scene and only loses its role as the
  // instance.
  EXPECT_EQ(scene.RootCount(), 2u);
  scene.Destroy(b.GetObject());
  // The role does not fall back to the earlier screen, even though that one is still alive.
  EXPECT_EQ(LatestScreen::Instance(), nullptr);
}

// ---- delayed calls ----

TEST(DelayedCalls, RunWhenDueInDueOrder) {
  Scene scene;
  auto& owner = scene.CreateObject("O").AddComponent<Plain>();
  Journal j;
  // Scheduled before "A" but due after it, so the journal shows due order. At 60 frames per second
  // 0.25 s is frame 15 and 0.5 s is frame 30.
  owner.Invoke("B", 0.5, [&] { j.push_back("B@" + std::to_string(scene.FrameCount())); });
  owner.Invoke("A", 0.25, [&] { j.push_back("A@" + std::to_string(scene.FrameCount())); });
  owner.Invoke("Retry", 5.0, [&] { j.push_back("Retry@" + std::to_string(scene.FrameCount())); });
  EXPECT_TRUE(owner.IsInvoking("Retry"));
  // Stops one frame short of 300, to show that the five-second call does not come early.
  scene.RunFrames(299);
  EXPECT_EQ(j, (Journal{"A@15", "B@30"}));
  scene.RunFrames(1); // exactly 5 s at 60 frames per second
  EXPECT_EQ(j.back(), "Retry@300");
  EXPECT_FALSE(owner.IsInvoking("Retry"));
}

TEST(DelayedCalls, CancelByNameAndAll) {
  Scene scene;
  auto& owner = scene.CreateObject("O").AddComponent<Plain>();
  auto& other = scene.CreateObject("P").AddComponent<Plain>();
  Journal j;
  owner.Invoke("X", 0.1, [&] { j.push_back("X"); });
  // A second call under the same name is added beside the first and does not replace it;
  // CancelInvoke("X") removes both.
  owner.Invoke("X", 0.2, [&] { j.push_back("X2"); });
  owner.Invoke("Y", 0.1, [&] { j.push_back("Y"); });
  other.Invoke("X", 0.1, [&] { j.push_back("otherX"); });
  owner.CancelInvoke("X");
  scene.RunFor(1);
  // The other component's "X" still runs, as names are separate for each owner. Calls due at the
  // same time run in the order they were added.
  EXPECT_EQ(j, (Journal{"Y", "otherX"}));

  j.clear();
  owner.Invoke("A", 0.1, [&] { j.push_back("A"); });
  owner.Invoke("B", 0.1, [&] { j.push_back("B"); });
  other.Invoke("C", 0.1, [&] { j.push_back("C"); });
  owner.CancelInvoke();
  owner.CancelInvoke("never added");
  scene.RunFor(1);
  EXPECT_EQ(j, (Journal{"C"}));
}

TEST(DelayedCalls, ACallMayCancelAnotherAndScheduleTheNextFrame) {
  Scene scene;
  auto& owner = scene.CreateObject("O").AddComponent<Plain>();
  Journal j;
  owner.Invoke("First", 0, [&] {
    j.push_back("First@" + std::to_string(scene.FrameCount()));
    owner.CancelInvoke("Second");
    // A zero delay means the next frame, also from inside a running call. Running it in the same
    // pass would let a call that reschedules itself hold up the frame forever.
    owner.Invoke("Again", 0, [&] { j.push_back("Again@" + std::to_string(scene.FrameCount())); });
  });
  owner.Invoke("Second", 0, [&] { j.push_back("Second"); });
  scene.RunFrames(2);
  // "Second" was due in the same frame, but "First" cancelled it before its turn.
  EXPECT_EQ(j, (Journal{"First@1", "Again@2"}));
}

// ---- events ----

TEST(Events, RaiseInAddOrderOnASnapshot) {
  Event<int> e;
  Journal j;
  // Captured by reference because the ids are known only once Add returns; both are set before the
  // first Raise.
  ListenerId self = 0, third = 0;
  e.Add([&](int v) { j.push_back("a" + std::to_string(v)); });
  self = e.Add([&](int v) {
    j.push_back("b" + std::to_string(v));
    e.Remove(self);  // removes itself
    e.Remove(third); // removed mid-raise: still called in this raise
    e.Add([&](int w) { j.push_back("late" + std::to_string(w)); });
  });
  third = e.Add([&](int v) { j.push_back("c" + std::to_string(v)); });
  e.Raise(1);
  e.Raise(2);
  // The listener added during the first raise is left out of that raise and hears only the second.
  // "b" and "c" are gone by then.
  EXPECT_EQ(j, (Journal{"a1", "b1", "c1", "a2", "late2"}));
}

TEST(Events, RemovingUnknownIsHarmlessAndAThrowingListenerDoesNotStopOthers) {
  Event<> e;
  int calls = 0;
  e.Remove(42);
  e.Raise(); // nobody listening
  // Added ahead of the counting listener, so the exception comes first and the count shows that
  // the raise went on.
  e.Add([] { throw std::runtime_error("listener failed"); });
  e.Add([&] { ++calls; });
  LogCapture log;
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains("listener failed"));
}

TEST(Events, RemoveAllOfOneOwner) {
  Scene scene;
  auto& a = scene.CreateObject("A").AddComponent<Plain>();
  auto& b = scene.CreateObject("B").AddComponent<Plain>();
  Event<> e;
  Journal j;
  e.Add(a, [&] { j.push_back("a1"); });
  e.Add(b, [&] { j.push_back("b"); });
  e.Add(a, [&] { j.push_back("a2"); });
  e.RemoveAll(a);
  e.Raise();
  EXPECT_EQ(j, (Journal{"b"}));
  EXPECT_EQ(e.Count(), 1u);
}

// ---- routines ----

TEST(Routines, WaitsAreExactInVirtualTime) {
  Scene scene;
  auto& host = scene.CreateObject("H").AddComponent<Plain>();
  Journal j;
  auto frame = [&] { return std::to_string(scene.FrameCount()); };
  bool flag = false;
  // The journal and flag are references to locals that outlive the routine; "frame" is copied into
  // the coroutine.
  host.StartRoutine([](Journal& j, auto frame, bool& flag) -> Routine {
    j.push_back("start@" + frame());
    co_await NextFrame();
    j.push_back("next@" + frame());
    // Half a second is 30 frames. The wait begins in frame 1, so it ends in frame 31, and the
    // check at frame 30 still sees "next@1".
    co_await Seconds(0.5);
    j.push_back("half@" + frame());
    co_await Until([&flag] { return flag; });
    j.push_back("until@" + frame());
  }(j, frame, flag));
  // The body runs up to its first wait inside StartRoutine, before any frame has passed.
  EXPECT_EQ(j, (Journal{"start@0"}));
  scene.RunFrames(1);
  EXPECT_EQ(j.back(), "next@1");
  scene.RunFrames(29);
  EXPECT_EQ(j.back(), "next@1");
  scene.RunFrames(1);
  EXPECT_EQ(j.back(), "half@31");
  scene.RunFrames(5);
  // Set between frames 36 and 37. The condition is asked again in frame 37, which is where the
  // routine goes on.
  flag = true;
  scene.RunFrames(1);
  EXPECT_EQ(j.back(), "until@37");
  EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST(Routines, EndWhenTheHostObjectIsDeactivatedOrStopped) {
  Scene scene;
  Object& o = scene.CreateObject("H");
  auto& host = o.AddComponent<Plain>();
  int ticks = 0;
  auto counter = [](int& ticks) -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host.StartRoutine(counter(ticks));
  scene.RunFrames(2);
  // One count at the start and one for each of the two frames.
  EXPECT_EQ(ticks, 3);
  o.SetActive(false);
  // Activating the host again does not bring the routine back; the count stays at 3.
  o.SetActive(true);
  scene.RunFrames(2);
  EXPECT_EQ(ticks, 3);
  // The new routine counts once as it starts, giving 4, and is stopped before its next frame.
  EXPECT_NE(host.StartRoutine(counter(ticks)), 0u);
  host.StopAllRoutines();
  scene.RunFrames(2);
  EXPECT_EQ(ticks, 4);
  o.SetActive(false);
  EXPECT_EQ(host.StartRoutine(counter(ticks)), 0u); // an inactive host starts nothing
  // Calling the lambda only creates the coroutine. The body waits for StartRoutine, so a refused
  // start does not count.
  EXPECT_EQ(ticks, 4);
}

TEST(Routines, AThrowingRoutineEndsAndALoopThatStopsItselfIsSafe) {
  Scene scene;
  auto& host = scene.CreateObject("H").AddComponent<Plain>();
  LogCapture log;
  host.StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }());
  RoutineId self = 0;
  int runs = 0;
  self = host.StartRoutine([](Component& host, RoutineId& self, int& runs) -> Routine {
    for (;;) {
      // Waiting first matters: the body runs inside StartRoutine, and "self" receives its id only
      // when that returns.
      co_await NextFrame();
      // Stops the routine from inside its own body, so the frame must stay valid until the loop
      // reaches the next wait. It is not resumed after that, and runs stays at 2 over five frames.
      if (++runs == 2) host.StopRoutine(self);
    }
  }(host, self, runs));
  scene.RunFrames(5);
  EXPECT_TRUE(log.Contains("routine failed"));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  Journal j; // outlives the scene, whose teardown still runs hooks
  Scene scene;
  struct Updater : Component {
    Journal* j;
    explicit Updater(Journal* j) : j(j) {}
    void Update() override { j->push_back("update"); }
  };
  auto& host = scene.CreateObject("H").AddComponent<Updater>(&j);
  scene.Tick(0.1); // Start and the first Update happen; now schedule one of everything
  j.clear();
  // The hooks are added in a different order from the one expected below, so the result shows the
  // order of phases and not of adding.
  scene.AddFrameHook(FramePhase::Http, [&] { j.push_back("http"); });
  scene.AddFrameHook(FramePhase::EndOfFrame, [&] { j.push_back("endOfFrame hook"); });
  scene.AddFrameHook(FramePhase::Tweens, [&] { j.push_back("tweens"); });
  scene.AddFrameHook(FramePhase::Input, [&] { j.push_back("input"); });
  host.Invoke("Call", 0, [&] { j.push_back("delayed call"); });
  host.StartRoutine([](Journal& j) -> Routine {
    co_await NextFrame();
    j.push_back("routine");
    // Resumes later in the same frame, after the EndOfFrame hooks, so a single Tick yields both
    // routine entries.
    co_await EndOfFrame();
    j.push_back("end-of-frame routine");
  }(j));
  scene.Tick(0.1);
  EXPECT_EQ(j, (Journal{"input", "update", "routine", "delayed call", "tweens", "http", "endOfFrame hook",
                        "end-of-frame routine"}));
}

TEST(FrameOrder, AHookMayRemoveItselfAndOthersAndAddHooksWhileItsPhaseRuns) {
  Scene scene;
  Journal j;
  HookId self = 0, doomed = 0;
  const std::string tag(64, 'a'); // on the heap with its hook
  // The tag is captured by copy and read after the hook has removed itself, which works only if
  // the running function is kept until it returns.
  self = scene.AddFrameHook(FramePhase::Tweens, [&, tag] {
    scene.RemoveFrameHook(self);
    scene.RemoveFrameHook(doomed);
    // Enough new hooks to move the list; they run from the next frame on.
    for (int i = 0; i < 32; ++i)
      scene.AddFrameHook(FramePhase::Tweens, [&j, i] {
        // All 32 hooks run in the second frame, but just the first writes, which keeps the journal
        // short.
        if (i == 0) j.push_back("added");
      });
    j.push_back(tag.substr(0, 1)); // its captures are still there
  });
  scene.AddFrameHook(FramePhase::Tweens, [&] { j.push_back("next"); });
  doomed = scene.AddFrameHook(FramePhase::Tweens, [&] { j.push_back("doomed"); });
  scene.AddFrameHook(FramePhase::Http, [&] { j.push_back("http"); });
  scene.Tick(0.1);
  scene.Tick(0.1);
  // First frame: "a", "next", "http". Second: "next", "added", "http". A hook removed before its
  // turn is skipped at once, unlike an event listener removed during a raise.
  EXPECT_EQ(j, (Journal{"a", "next", "http", "next", "added", "http"}));
}
