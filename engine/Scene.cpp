/*
 * Keeps a tree of objects and drives it frame by frame: Tick moves the clock, then runs hooks,
 * updates, routines and delayed calls in a fixed order. Destruction has two stages: hooks run and
 * the liveness tokens turn false at once, while the memory waits in holding lists until Tick ends.
 * Game code called from one of these steps may create, destroy or stop things, so the walks go by
 * Ref, index or id and check each entry again before using it.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/RefRemap.h"
#include "engine/TypeName.h"
#include "engine/http/HttpClient.h"

namespace engine {

namespace {
Scene* g_current = nullptr;
// Absorbs the rounding of frame lengths summed up in floating point.
constexpr double kTimeEpsilon = 1e-7;
} // namespace

namespace detail {
double SceneTime(Scene* scene) { return scene ? scene->Time() : 0; }
unsigned long long SceneFrame(Scene* scene) { return scene ? scene->FrameCount() : 0; }
} // namespace detail

// Scenes nest like a stack: each remembers the one that was current before it, and its destructor
// puts that one back.
Scene::Scene() : previous_(g_current) { g_current = this; }

Scene::~Scene() {
  // From here on StartRoutine and Invoke refuse new work, so the destroy hooks below cannot
  // schedule any.
  tearingDown_ = true;
  // Hooks of destroyed objects may create objects of their own: a few rounds settle it.
  for (int round = 0; round < 4 && !roots_.empty(); ++round) {
    // Destroy takes entries out of roots_, so the walk needs its own list. A root that another
    // root's hook has destroyed reads as null by its turn.
    std::vector<Ref<Object>> roots;
    for (auto& r : roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (auto* o = r.Get()) Destroy(*o);
  }
  // A coroutine handle does not own its frame: clearing the map alone would leak the frames.
  for (auto& [id, entry] : routines_)
    if (entry.handle) entry.handle.destroy();
  routines_.clear();
  delayedCalls_.clear();
  hooks_.clear();
  destroyedComponents_.clear();
  destroyedObjects_.clear();
  roots_.clear();
  // A scene created later and still current stays so.
  if (g_current == this) g_current = previous_;
}

Scene& Scene::Current() {
  if (!g_current) {
    Log::Error("no scene exists");
    std::terminate();
  }
  return *g_current;
}

Scene* Scene::CurrentOrNull() { return g_current; }

// ---- objects ----

Object& Scene::CreateObject(std::string name, Object* parent) {
  // A destroyed parent counts as none: the object becomes a root instead of hanging under memory
  // that is about to be freed.
  if (parent && !parent->IsAlive()) parent = nullptr;
  auto object = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *object;
  ref.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  ref.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  return ref;
}

Object& Scene::Instantiate(const Object& original, Object* parent) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: the original is destroyed: " + original.Path());
    return CreateObject(original.Name(), parent);
  }
  RefRemap remap;
  std::vector<Ref<Component>> copies;
  std::unique_ptr<Object> root = CopyTree(original, nullptr, remap, copies);
  // Only now is the map complete: a component on the first child may refer to one on the last
  // child, which had no copy while the first was being cloned.
  for (auto& ref : copies)
    if (Component* c = ref.Get()) Guarded("RemapRefs", [&] { c->RemapRefs(remap); });
  // Checked after Clone and RemapRefs, since that game code may have destroyed the parent.
  if (parent && !parent->IsAlive()) parent = nullptr;
  Object& copy = *root;
  copy.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(root));
  // Needs parent_ set first. CopyTree left every copy inactive in the hierarchy, whatever its own
  // active flag says.
  copy.RefreshActivation();
  return copy;
}

std::unique_ptr<Object> Scene::CopyTree(const Object& original, Object* parent, RefRemap& remap,
                                        std::vector<Ref<Component>>& copies) {
  auto copy = std::make_unique<Object>(*this, original.name_);
  copy->parent_ = parent;
  copy->activeSelf_ = original.activeSelf_;
  copy->activeInHierarchy_ = false; // set with the hooks once the copy is placed
  // Each copied object gets an entry, even if some of its components are left out.
  // RefRemap::Inside relies on this to tell a component without a copy (Ref becomes null) from one
  // outside the tree (Ref stays).
  remap.Add(original, *copy);
  // By index: a Clone is game code and may touch the original's lists.
  for (std::size_t i = 0; i < original.components_.size(); ++i) {
    const Component& c = *original.components_[i];
    if (!c.IsAlive()) continue;
    std::unique_ptr<Component> clone;
    // A Clone that fails leaves out just this component; the rest of the tree is still copied.
    if (!Guarded("Clone", [&] { clone = c.Clone(); })) continue;
    if (!clone) {
      if (notCopied_.insert(typeid(c)).second)
        Log::Warning("Instantiate: " + ShortTypeName(typeid(c)) + " has no Clone and is left out of copies (" +
                     original.Path() + ")");
      continue;
    }
    clone->object_ = copy.get();
    remap.Add(c, *clone);
    copies.emplace_back(clone.get());
    copy->components_.push_back(std::move(clone));
  }
  for (std::size_t i = 0; i < original.children_.size(); ++i)
    if (const Object& child = *original.children_[i]; child.IsAlive())
      copy->children_.push_back(CopyTree(child, copy.get(), remap, copies));
  return copy;
}

// Moves the owning pointer out of the parent's list, or out of roots_, and hands it to the caller.
// The object keeps its address, so references to it stay valid as long as the result is held. Null
// if the list does not contain it.
std::unique_ptr<Object> Scene::Detach(Object& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& o) { return o.get() == &object; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<Object> holder = std::move(*it);
  siblings.erase(it);
  object.parent_ = nullptr;
  return holder;
}

void Scene::Destroy(Object& object) {
  if (!object.IsAlive()) return;
  // Detached before the hooks run, so they no longer find the object in the tree. The holder keeps
  // the memory valid during the hooks, and the holding list does so afterwards.
  std::unique_ptr<Object> holder = Detach(object);
  MarkDestroyed(object);
  if (holder) destroyedObjects_.push_back(std::move(holder));
}

// The object's own token goes false before any hook, so a Ref to it is already null inside its
// components' OnDestroy. Components go first, then the children, recursively. A child that a hook
// has moved to another parent is no longer this object's and survives.
void Scene::MarkDestroyed(Object& object) {
  *object.token_ = false;
  // The hooks may add components, destroy some or move children away: walk
  // what was there when the destroy began, checking each before its turn.
  std::vector<Ref<Component>> components;
  components.reserve(object.components_.size());
  for (auto& c : object.components_) components.emplace_back(c.get());
  for (auto& ref : components)
    if (Component* c = ref.Get()) DestroyComponentNow(*c);
  std::vector<Ref<Object>> children;
  children.reserve(object.children_.size());
  for (auto& child : object.children_) children.emplace_back(child.get());
  for (auto& ref : children)
    if (Object* child = ref.Get(); child && child->parent_ == &object) MarkDestroyed(*child);
}

// destroying_ stops re-entry: an OnDisable or OnDestroy that destroys its own component returns at
// once. The hooks are paired: OnDisable runs only for a component that is enabled, OnDestroy only
// for one that was awoken. The component's token stays true through both.
void Scene::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  if (c.enabledState_) {
    c.enabledState_ = false;
    Guarded("OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guarded("OnDestroy", [&] { c.OnDestroy(); });
  *c.token_ = false;
  // After the hooks, so that a delayed call made in OnDestroy is dropped too.
  StopAllRoutines(c);
  CancelInvoke(c);
}

void Scene::Destroy(Component& component) {
  if (!component.IsAlive() || component.destroying_) return;
  Object& owner = component.GetObject();
  DestroyComponentNow(component);
  // The hooks may have added or destroyed components: find it again before moving it out.
  auto it =
      std::find_if(owner.components_.begin(), owner.components_.end(), [&](auto& c) { return c.get() == &component; });
  if (it == owner.components_.end()) return;
  destroyedComponents_.push_back(std::move(*it));
  owner.components_.erase(it);
}

// Splits the path at its first slash and leaves the rest to Object::Find: "/Menu/Top/Play" gives
// the root name "Menu" and the rest "Top/Play". Names may repeat, so a match whose rest is not
// found does not end the search. With a trailing slash, as in "/Menu/", the rest is empty and the
// root itself is returned.
Object* Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  if (path.front() == '/') {
    path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : roots_) {
      if (!root->IsAlive() || root->Name() != rootName) continue;
      if (rest.empty()) return root.get();
      if (Object* found = root->Find(rest)) return found;
    }
    return nullptr;
  }
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Depth first over the whole tree.
  std::vector<Object*> stack;
  // Pushed in reverse, because the stack pops from the back: the first root, and below the first
  // child, is visited first.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->IsAlive()) continue;
    if (o->Name() == first) {
      if (rest.empty()) return o;
      if (Object* found = o->Find(rest)) return found;
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// Collects before destroying, since Destroy changes roots_ and its hooks may destroy other roots
// on the list.
void Scene::UnloadScene() {
  std::vector<Ref<Object>> doomed;
  for (auto& r : roots_)
    if (!r->Persistent()) doomed.emplace_back(r.get());
  for (auto& r : doomed)
    if (auto* o = r.Get()) Destroy(*o);
}

// ---- frames ----

void Scene::Tick(double deltaTime) {
  // The clock moves before anything runs, so the whole frame sees its own time and number; the
  // first frame is number 1.
  clock_.deltaTime = deltaTime;
  clock_.time += deltaTime;
  ++clock_.frame;
  RunHooks(FramePhase::Input);
  RunUpdates();
  RunRoutines(false);
  RunDelayedCalls();
  RunHooks(FramePhase::Tweens);
  if (auto* client = App::Get().HttpClientIfCreated()) Guarded("http", [&] { client->Pump(); });
  RunHooks(FramePhase::Http);
  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::EndOfFrame);
  RunRoutines(true);
  // Freed only here: until now a hook or routine may still have been running inside a component it
  // had destroyed.
  destroyedComponents_.clear();
  destroyedObjects_.clear();
  // The frame's preference changes, in one write.
  Guarded("prefs", [] { App::Get().FlushPrefs(); });
}

void Scene::RunFrames(int frames) {
  // A rate of zero or less counts as 1, which gives frames of one second instead of a division by
  // zero.
  const double step = 1.0 / std::max(1, clock_.targetFrameRate);
  for (int i = 0; i < frames; ++i) Tick(step);
}

// At 60 frames a second, RunFor(1) takes 60 steps of 1/60. If rounding leaves their sum just under
// 1, kTimeEpsilon keeps a 61st frame from running. Zero or negative seconds run no frame.
void Scene::RunFor(double seconds) {
  const double end = clock_.time + seconds;
  const double step = 1.0 / std::max(1, clock_.targetFrameRate);
  while (clock_.time + kTimeEpsilon < end) Tick(step);
}

// Lists an object's components before those of its children. An inactive or destroyed object cuts
// off its whole subtree.
void Scene::CollectActive(Object& object, std::vector<Ref<Component>>& out) const {
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
  for (auto& c : object.components_)
    if (c->IsActiveAndEnabled()) out.emplace_back(c.get());
  for (auto& child : object.children_) CollectActive(*child, out);
}

// Two passes over one list: each Start comes before the first Update of the frame. A component
// that becomes active during the passes is not on the list and waits for the next frame; one
// disabled or destroyed meanwhile is skipped by the checks.
void Scene::RunUpdates() {
  // The list is taken out while it is walked: an Update that ran a nested frame
  // would get a fresh one instead of overwriting this one.
  std::vector<Ref<Component>> active = std::move(updateScratch_);
  active.clear();
  for (auto& root : roots_) CollectActive(*root, active);
  for (auto& ref : active) {
    Component* c = ref.Get();
    if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
    // Set before the call, so that Start is not repeated if it fails or runs a nested frame.
    c->started_ = true;
    Guarded("Start", [&] { c->Start(); });
  }
  for (auto& ref : active) {
    Component* c = ref.Get();
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    Guarded("Update", [&] { c->Update(); });
  }
  active.clear(); // drops the handles, keeps the storage
  updateScratch_ = std::move(active);
}

HookId Scene::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  hooks_.push_back(std::make_unique<FrameHook>(FrameHook{nextHookId_, phase, std::move(hook)}));
  return nextHookId_++;
}

void Scene::RemoveFrameHook(HookId id) {
  if (hookWalks_ == 0) {
    std::erase_if(hooks_, [id](const auto& h) { return h->id == id; });
    return;
  }
  // A walk is on: the hook may be the one running, so it stays in place until the walk ends.
  for (auto& h : hooks_) {
    if (h->id != id) continue;
    h->removed = true;
    hooksRemoved_ = true;
  }
}

void Scene::RunHooks(FramePhase phase) {
  // By index over the hooks there were when the phase began: hooks added by a
  // hook wait for the next frame; removed ones are tombstones until the end.
  ++hookWalks_;
  const std::size_t count = hooks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    FrameHook& hook = *hooks_[i];
    if (hook.phase == phase && !hook.removed) Guarded("frame hook", hook.fn);
  }
  // A hook may run a frame of its own, which walks hooks_ again. Only the outermost walk erases;
  // otherwise the outer index and count would no longer fit the list.
  if (--hookWalks_ == 0 && hooksRemoved_) {
    hooksRemoved_ = false;
    std::erase_if(hooks_, [](const auto& h) { return h->removed; });
  }
}

// ---- routines ----

RoutineId Scene::StartRoutine(Component& host, Routine routine) {
  // Ids start at 1, so 0 means nothing was started, and StopRoutine(0) does nothing. On refusal
  // the Routine still owns its coroutine and frees it on return.
  if (tearingDown_ || !host.IsAlive() || !host.GetObject().ActiveInHierarchy()) {
    Log::Warning("routine not started: its host is not active: " +
                 (host.object_ ? host.GetObject().Path() : std::string("(detached)")));
    return 0;
  }
  // Ownership passes from the Routine to routines_; from here the frame has to be destroyed by
  // hand.
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  // Must precede Resume: the first co_await may be Seconds or NextFrame, which read the clock
  // through this pointer. With a null scene they would read 0, and Seconds(5) at time 100 would
  // wake at 5, long past.
  handle.promise().scene = this;
  RoutineId id = nextRoutineId_++;
  routines_.emplace(id, RoutineEntry{&host, Ref<Component>(&host), handle});
  Resume(id);
  return id;
}

void Scene::Resume(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // While this is set, StopRoutine only marks the entry, because a coroutine must not be destroyed
  // while it is executing. So the entry is still there to be found after the resume, even if the
  // routine stopped itself.
  it->second.running = true;
  it->second.handle.resume();
  it = routines_.find(id);
  RoutineEntry& entry = it->second;
  entry.running = false;
  if (entry.handle.done() || entry.stopped) {
    // The exception is kept in the promise, which lives in the coroutine frame, so it is read
    // before the destroy.
    if (auto error = entry.handle.promise().error) LogException("routine", error);
    entry.handle.destroy();
    routines_.erase(it);
  }
}

void Scene::StopRoutine(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  if (it->second.running) {
    it->second.stopped = true;
    return;
  }
  it->second.handle.destroy();
  routines_.erase(it);
}

// Gathers the ids first, since StopRoutine erases from the map being walked.
void Scene::StopAllRoutines(const Component& host) {
  std::vector<RoutineId> ids;
  for (auto& [id, entry] : routines_)
    if (entry.host == &host) ids.push_back(id);
  for (RoutineId id : ids) StopRoutine(id);
}

void Scene::RunRoutines(bool endOfFrame) {
  // In id order, looking each next one up again: a routine may start others
  // (their ids are higher; they wait for the next step) and stop any.
  const RoutineId end = nextRoutineId_;
  RoutineId id = 0;
  // With ids 1, 3 and 4, the bound is 5. If 3 stops 4 and starts 5, upper_bound(3) lands on 5 and
  // the loop ends.
  for (auto it = routines_.begin(); it != routines_.end() && it->first < end; it = routines_.upper_bound(id)) {
    id = it->first;
    RoutineEntry& entry = it->second;
    if (!entry.hostRef) {
      StopRoutine(id);
      continue;
    }
    const RoutineWait& wait = entry.handle.promise().wait;
    bool ready = false;
    if (endOfFrame) {
      ready = wait.kind == RoutineWait::Kind::EndOfFrame;
    } else {
      switch (wait.kind) {
      case RoutineWait::Kind::None:
        ready = true;
        break;
      case RoutineWait::Kind::NextFrame:
        // A wait begun in frame 7 is ready in frame 8, so one begun during frame 7's updates is
        // not resumed by that same frame's routine step.
        ready = clock_.frame > wait.frame;
        break;
      case RoutineWait::Kind::Seconds:
        // Seconds(5) begun at time 2 wakes at 7; the epsilon accepts a summed time that is a
        // rounding error short of it.
        ready = clock_.time + kTimeEpsilon >= wait.wakeTime;
        break;
      case RoutineWait::Kind::EndOfFrame:
        ready = false;
        break;
      case RoutineWait::Kind::Until:
        // An empty condition counts as true. One that fails ends its routine; the loop can still
        // go on from the erased id, because upper_bound needs only its value.
        if (!Guarded("routine condition", [&] { ready = !wait.until || wait.until(); })) {
          StopRoutine(id);
          continue;
        }
        break;
      }
    }
    if (ready) Resume(id);
  }
}

// ---- delayed calls ----

void Scene::Invoke(Component& owner, std::string name, double seconds, std::function<void()> fn) {
  if (tearingDown_ || !owner.IsAlive() || !fn) return;
  // A negative delay counts as zero. Such a call is still not run here but in the next
  // delayed-call step, which may be in the current frame.
  delayedCalls_.push_back({nextCallSeq_++, &owner, Ref<Component>(&owner), std::move(name),
                           clock_.time + std::max(0.0, seconds), std::move(fn)});
}

void Scene::CancelInvoke(const Component& owner, std::string_view name) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& c) { return c.owner == &owner && c.name == name; });
}

void Scene::CancelInvoke(const Component& owner) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& c) { return c.owner == &owner; });
}

bool Scene::IsInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(),
                     [&](const DelayedCall& c) { return c.owner == &owner && c.name == name && c.ownerRef.IsAlive(); });
}

// Takes a list of what is due first, so a call added by a running one waits for the next step,
// even with no delay. Sorting by time and then by sequence number keeps the order of Invoke among
// equals: (1.0, 7), (0.5, 9), (1.0, 3) run as 9, 3, 7.
void Scene::RunDelayedCalls() {
  std::vector<std::pair<double, unsigned long long>> due;
  for (auto& c : delayedCalls_)
    if (c.due <= clock_.time + kTimeEpsilon) due.emplace_back(c.due, c.seq);
  std::sort(due.begin(), due.end());
  for (auto& [when, seq] : due) {
    auto it = std::find_if(delayedCalls_.begin(), delayedCalls_.end(),
                           [seq = seq](const DelayedCall& c) { return c.seq == seq; });
    if (it == delayedCalls_.end()) continue; // cancelled by an earlier call
    // The function is moved out and its entry erased before it runs, so it may invoke or cancel
    // its own name without destroying itself. IsInvoking no longer counts it by then.
    std::function<void()> fn = std::move(it->fn);
    bool alive = it->ownerRef.IsAlive();
    std::string name = std::move(it->name);
    delayedCalls_.erase(it);
    if (alive) Guarded(name, fn);
  }
}

} // namespace engine
