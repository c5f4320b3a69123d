#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace engine {

class RefRemap;

// The scene's clock: virtual time, advanced only by Scene::Tick.
struct Clock {
  double time = 0;              // seconds since the scene started
  double deltaTime = 0;         // length of the current frame
  unsigned long long frame = 0; // frames run so far (the current one included)
  int targetFrameRate = 60;
};

// Where in the frame a hook runs. The order of one frame is fixed:
//   1. Input         hooks (pointer and back-key input)
//   2. Update        Start of newly enabled components, then every Update, in tree order
//   3. Routines      routines due this frame (next frame, seconds, until)
//   4. DelayedCalls  delayed calls that are due, earliest first
//   5. Tweens        hooks (tween steps; completions fire here)
//   6. Http          hooks (HTTP completions)
//   7. Layout        hooks (UI layout whose inputs changed this frame, so captures see it laid out)
//   8. EndOfFrame    hooks (captures), then routines waiting for the end of the frame
//   9. Destroy       memory of objects destroyed during the frame is freed
enum class FramePhase { Input, Tweens, Http, Layout, EndOfFrame };

using HookId = unsigned long long;

// One scene of objects driven by a frame loop. Constructing a scene makes it
// the current one (used by singletons); destroying it restores the previous.
class Scene {
public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene& Current();
  static Scene* CurrentOrNull();

  // Objects.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // A deep copy of `original`, placed last under `parent` (null or destroyed:
  // a root). Every living object is copied in order with its name and active
  // flag, and every living component through its Clone; one without (or with
  // only its base class's) is left out, with a warning once per class in this
  // scene. Refs held by the copies that point into the original tree are
  // pointed at the copy's counterparts (RefRemap); others stay. The copy is
  // never persistent (a root copy may be marked by the caller), carries none of
  // the original's listeners, routines, delayed calls or tweens, and is
  // independent of it: destroying one leaves the other.
  // The whole tree is copied and its Refs remapped before any hook runs; then
  // the copy gets Awake and OnEnable in tree order as a created object does
  // for AddComponent, and Start in its first frame. OnCreated does not run for
  // copies: what it builds (a widget's RectTransform, child objects) came with
  // the copy, and running it again would build it twice.
  // A destroyed original is an error: an empty object of its name is returned.
  Object& Instantiate(const Object& original, Object* parent = nullptr);
  void Destroy(Object& object);
  void Destroy(Component& component);
  std::size_t RootCount() const { return roots_.size(); }
  Object* Root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
  // "/Root/Child" from the roots; "Name/Child" anywhere in the tree (first match, depth first).
  Object* Find(std::string_view path) const;
  // Destroys every root object not marked to survive scene loads.
  void UnloadScene();
  // The scene's own services (input, tweens, the renderer) each live as
  // component T on a persistent root object of their name: the live one, if any.
  template <class T> T* FindService(std::string_view rootName) const {
    for (const auto& root : roots_)
      if (root->IsAlive() && root->Name() == rootName)
        if (auto* service = root->GetComponent<T>()) return service;
    return nullptr;
  }
  // A new persistent root object for such a service.
  Object& CreateServiceObject(std::string name) {
    Object& object = CreateObject(std::move(name));
    object.DontDestroyOnLoad();
    return object;
  }

  // Time and frames.
  const Clock& GetClock() const { return clock_; }
  double Time() const { return clock_.time; }
  double DeltaTime() const { return clock_.deltaTime; }
  unsigned long long FrameCount() const { return clock_.frame; }
  void SetTargetFrameRate(int fps) { clock_.targetFrameRate = fps; }
  int TargetFrameRate() const { return clock_.targetFrameRate; }
  // Runs one frame of `deltaTime` seconds.
  void Tick(double deltaTime);
  // Runs `frames` frames at the target frame rate.
  void RunFrames(int frames);
  // Runs frames at the target frame rate until at least `seconds` have passed.
  void RunFor(double seconds);

  // Random numbers: one source per scene, so that a scene's effects repeat with its seed
  // whatever other scenes draw. The seed is 1 unless set; setting it starts the sequence over.
  void SetRandomSeed(std::uint64_t seed) { random_.Seed(seed); }
  Random& GetRandom() { return random_; }

  // A hook added while its phase runs first runs in the next frame; one removed
  // while its phase runs (itself included) does not run again.
  HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(HookId id);

  // Routines.
  RoutineId StartRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(const Component& host);
  std::size_t RoutineCount() const { return routines_.size(); }

  // Delayed calls by name on an owner.
  void Invoke(Component& owner, std::string name, double seconds, std::function<void()> fn);
  void CancelInvoke(const Component& owner, std::string_view name);
  void CancelInvoke(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;

private:
  friend class Object;

  struct RoutineEntry {
    const Component* host;
    Ref<Component> hostRef;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false; // stop asked while running: freed when it yields
  };
  struct DelayedCall {
    unsigned long long seq;
    const Component* owner;
    Ref<Component> ownerRef;
    std::string name;
    double due;
    std::function<void()> fn;
  };
  struct FrameHook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
    bool removed = false; // removed during a walk: erased once the walk is over
  };

  void RunUpdates();
  void RunRoutines(bool endOfFrame);
  // Resumes one routine and frees it when it has finished or was stopped.
  void Resume(RoutineId id);
  void RunDelayedCalls();
  void RunHooks(FramePhase phase);
  void MarkDestroyed(Object& object);
  void DestroyComponentNow(Component& component);
  std::unique_ptr<Object> Detach(Object& object);
  // The copy of one object and its subtree, not yet in the scene, without hooks run.
  std::unique_ptr<Object> CopyTree(const Object& original, Object* parent, RefRemap& remap,
                                   std::vector<Ref<Component>>& copies);
  void CollectActive(Object& object, std::vector<Ref<Component>>& out) const;

  Clock clock_;
  Random random_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> destroyedObjects_;
  std::vector<std::unique_ptr<Component>> destroyedComponents_;
  std::map<RoutineId, RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;
  std::list<DelayedCall> delayedCalls_;
  unsigned long long nextCallSeq_ = 1;
  // Held by pointer so that a hook added during a walk cannot move one that is running.
  std::vector<std::unique_ptr<FrameHook>> hooks_;
  HookId nextHookId_ = 1;
  int hookWalks_ = 0;         // RunHooks in progress
  bool hooksRemoved_ = false; // tombstones wait in hooks_
  // The active components of the frame; kept between frames so that a frame allocates nothing.
  std::vector<Ref<Component>> updateScratch_;
  Scene* previous_ = nullptr;
  bool tearingDown_ = false;
  // Component classes that Instantiate has warned it cannot copy.
  std::unordered_set<std::type_index> notCopied_;
};

} // namespace engine
