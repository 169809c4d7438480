/*
 * Drives the game one frame at a time and carries objects through create, enable, start, update,
 * disable and destroy. Each frame runs fixed phases over the systems and over flat component
 * lists, which RebuildLists derives from the object tree when its order has gone stale. Work that
 * would disturb a walk waits in queues: starts in pendingStarts_ until a later frame, removals and
 * scene changes until EndOfFrame. While inFrame_ is set, calls that would replace or tear down the
 * scene at once are refused. Flags on each component are set before its step is called, so a step
 * that re-enters the lifecycle is not delivered twice.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/EngineAssert.h"
#include "engine/core/FrameInput.h"
#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SystemClock.h"
#include "engine/core/SystemRegistry.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

// Lap times of the frame's phases, into the runtime's profile.
class PhaseClock {
 public:
  // The choice is made once here, so a frame that is not timed never reads the clock.
  explicit PhaseClock(FrameProfile& profile) : profile_(profile), on_(profile.TimeNextFrame()) {
    if (on_) lap_ = std::chrono::steady_clock::now();
  }
  // Charges the phase with the time since the previous lap, so it must be called right after the
  // phase's work. With the mark at 0, laps at 300 and 450 microseconds record 300 and 150.
  void Lap(FramePhase phase) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    profile_.Add(phase, std::chrono::duration<double, std::micro>(now - lap_).count());
    lap_ = now;
  }
  /// Counts the frame when it was timed.
  void End() {
    if (on_) profile_.EndFrame();
  }

 private:
  FrameProfile& profile_;
  bool on_;
  std::chrono::steady_clock::time_point lap_;
};

}  // namespace

// Preferences, clock and scene list are set up before CreateSystems, because each system is made
// with this runtime and may ask for them. A scene index that fails to load is logged and
// construction goes on.
Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      prefs_(std::make_unique<Preferences>()),
      clock_(std::make_unique<SystemClock>()) {
  if (!config_.dataDir.empty()) prefs_->Open(config_.dataDir / "prefs.json");
  std::string error;
  if (std::filesystem::exists(config_.contentDir / "scenes" / "index.json")) {
    if (!sceneList_.Load(config_.contentDir, error)) Log::EngineError(error);
  } else {
    // Without an index, prefabs can still be built from the content folder.
    sceneList_.SetPrefabDir(config_.contentDir / "prefabs");
  }
  CreateSystems();
}

Runtime::~Runtime() {
  // Runs while the systems and the scheduler still exist, since disable and destroy steps may use
  // them.
  Shutdown();
  frameInput_ = nullptr;
  // The last made goes first: a system may lean on one made before it, which can still be
  // found while it goes; one already gone cannot.
  while (!systems_.empty()) {
    std::unique_ptr<System> going = std::move(systems_.back());
    systems_.pop_back();
    // The slot is set to null and not erased, because the position in this list is the system's
    // key: FindSystem then gives nullptr for this one and still finds the others.
    std::replace(systemsBySlot_.begin(), systemsBySlot_.end(), going.get(),
                 static_cast<System*>(nullptr));
    phases_.Remove(*going);
    going.reset();
  }
  systemsBySlot_.clear();
}

void Runtime::CreateSystems() {
  for (const SystemRegistry::Entry* entry : SystemRegistry::Instance().InOrder())
    AddSystem(entry->slot, entry->make(*this), entry->steps);
  // Borrowed from systems_, which owns it; input() dereferences this pointer without a test.
  for (const auto& system : systems_)
    if (auto* input = dynamic_cast<FrameInput*>(system.get())) frameInput_ = input;
  EngineAssert::That(frameInput_ != nullptr,
                     "the runtime was built without an input system: link the whole engine");
}

void Runtime::AddSystem(size_t slot, std::unique_ptr<System> system, uint8_t steps) {
  // Slots may arrive in any order and leave gaps: slot 5 added to a list of 3 grows it to 6, with
  // 3 and 4 null.
  if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
  systemsBySlot_[slot] = system.get();
  phases_.Add(*system, steps);
  systems_.push_back(std::move(system));
}

template <typename Phase>
void Runtime::ForEachSystem(Phase&& phase) {
  // Indexed: a step may make a new system (GetSystem), which grows the list.
  for (size_t i = 0; i < systems_.size(); ++i) phase(*systems_[i]);
}

void Runtime::SetInputSource(InputSource* source) {
  if (frameInput_) frameInput_->SetSource(source);
}

void Runtime::SetClock(std::unique_ptr<WallClock> clock) {
  // A null clock is ignored, because clock() dereferences the pointer unasked.
  if (clock) clock_ = std::move(clock);
}

void Runtime::SetTimeScale(float scale) {
  // A negative scale counts as 0, so game time can stand still but not run backwards.
  time_.timeScale = scale < 0.0f ? 0.0f : scale;
}

// True means the caller must give up. The message is built on every call, even outside a frame, so
// this suits rare calls and not per-frame ones.
bool Runtime::RefuseInFrame(std::string_view call) {
  return !EngineAssert::That(
      !inFrame_, std::string(call) +
                     " called from inside a frame, while the frame still visits the scene's "
                     "components; ask with LoadScene (at the end of the frame) instead");
}

// ---------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------

void Runtime::Frame(float realDeltaTime) {
  // Tested before calling: a call to That would cost every frame.
  if (inFrame_) {
    EngineAssert::Fail("Runtime::Frame called from inside a frame");
    return;
  }
  // Tested before the clamp, which lets a NaN through because its comparisons are false; the
  // running time totals would then stay NaN for good.
  if (std::isnan(realDeltaTime)) {
    EngineAssert::Fail("Runtime::Frame given a frame time that is not a number");
    realDeltaTime = 0.0f;
  }
  inFrame_ = true;
  PhaseClock phases(profile_);
  // 1. Clock
  const float dtReal = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
  // With a cap of 0.1 and a scale of 0.5, a real frame of 0.25 s gives 0.1 unscaled and 0.05 of
  // game time. Even unscaledTime adds the capped value, so it falls behind the wall clock after a
  // stall.
  time_.unscaledDeltaTime = dtReal;
  time_.deltaTime = dtReal * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dtReal;
  time_.timeSinceLevelLoad += time_.deltaTime;
  // Counted before any step runs, so everything enabled during this frame is stamped with the new
  // number.
  ++time_.frameCount;

  // 2. Input and focus
  TakeInput(dtReal);
  phases_.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
  phases.Lap(FramePhase::Input);

  // 3. Starts
  RunStarts();
  phases.Lap(FramePhase::Start);

  // 4. Physics
  if (time_.deltaTime > 0.0f)
    phases_.Run(SystemPhase::Physics, [&](System& s) { s.OnPhysics(time_.deltaTime); });
  // Physics is skipped while game time stands still, but the lap is still taken, so the updates
  // are measured from here.
  phases.Lap(FramePhase::Physics);

  // 5. Per-frame steps
  RunUpdates<false>();
  phases.Lap(FramePhase::Update);

  // 6. Routines and deferred calls
  if (loads_.inBackground())
    loads_.Poll(time_.frameCount, config_.deterministicLoads, lastLoadError_);
  // Uses game time, so waits in seconds follow the time scale. The late steps below already see
  // what routines and deferred calls changed.
  scheduler_.RunDue(time_.time, time_.frameCount);
  phases.Lap(FramePhase::Routines);

  // 7. Late steps
  RunUpdates<true>();
  phases.Lap(FramePhase::LateUpdate);

  // 8. Animation, audio, drawing
  phases_.Run(SystemPhase::Animate, [&](System& s) { s.OnAnimate(time_.deltaTime); });
  phases.Lap(FramePhase::Animation);
  // Audio advances by real time and animation by game time: at a scale of 0 OnAnimate gets 0 while
  // OnAudio still gets the frame's step.
  phases_.Run(SystemPhase::Audio, [&](System& s) { s.OnAudio(dtReal); });
  phases.Lap(FramePhase::Audio);
  phases_.Run(SystemPhase::Render, [](System& s) { s.OnRender(); });
  phases.Lap(FramePhase::Render);

  // 9. End of frame
  EndOfFrame();
  // Unscaled, so its time keeps moving in a paused game.
  prefs_->Tick(time_.unscaledTime);
  phases.Lap(FramePhase::EndOfFrame);
  phases.End();
  // Cleared only after EndOfFrame, so the steps run by its removals and scene load are still
  // refused an immediate load.
  inFrame_ = false;
}

void Runtime::TakeInput(float dtReal) {
  focusChanges_.clear();
  if (frameInput_) frameInput_->TakeFrameInput(dtReal, focusChanges_);
  for (bool lost : focusChanges_) {
    // Repeated reports are dropped. With focus held, the changes lost, lost, gained deliver two
    // steps: the second finds hasFocus_ already false.
    if (hasFocus_ == !lost) continue;
    hasFocus_ = !lost;
    DeliverFocus(lost);
    // Saved after delivery, so what components store in their focus step is written too.
    if (lost) prefs_->Save();
  }
}

void Runtime::RunStarts() {
  if (pendingStarts_.empty()) return;
  // The sort below needs up-to-date order_ numbers.
  if (tree_.orderStale()) RebuildLists();
  std::vector<std::shared_ptr<Component>> ready;
  std::vector<std::weak_ptr<Component>> later;
  for (auto& weak : pendingStarts_) {
    auto c = weak.lock();
    if (!c || c->started_) continue;
    if (!c->enableDelivered_) {
      c->startQueued_ = false;  // queued again when it is enabled
      continue;
    }
    // A start waits for a frame after the one that enabled it: enabled in the update of frame 10,
    // it starts in frame 11; enabled in the input phase of frame 11, which comes before this, it
    // starts in frame 12. Both sides are cut to 32 bits, so they still match once the count
    // outgrows them.
    if (c->enabledFrame_ == static_cast<uint32_t>(time_.frameCount)) {
      later.push_back(weak);
      continue;
    }
    ready.push_back(std::move(c));
  }
  // Replaced before any start step runs, so components enabled by those steps join the new queue
  // and wait for the next frame.
  pendingStarts_ = std::move(later);
  // Starts run in scene order, not in the order of enabling.
  std::stable_sort(ready.begin(), ready.end(),
                   [](const auto& a, const auto& b) { return a->order_ < b->order_; });
  for (auto& c : ready) {
    // Asked again because an earlier start in this loop may have disabled it. Clearing the mark
    // lets EnableComponent queue it anew.
    if (!c->enableDelivered_) {
      c->startQueued_ = false;
      continue;
    }
    // Marked before the call, so a component that disables and enables itself in its start step is
    // not queued a second time.
    c->SetStarted(true);
    c->startQueued_ = false;
    SafeCall(*c, "start", [&] { c->OnStart(); });
  }
}

// Made once for each kind of step, so that walking the list does not ask which one it walks.
template <bool kLate>
void Runtime::RunUpdates() {
  if (tree_.orderStale()) RebuildLists();
  // The raw pointers hold during the walk because Destroy only queues an object; removal waits for
  // EndOfFrame.
  const std::vector<Component*>& list = kLate ? lateUpdateList_ : updateList_;
  const auto frame = static_cast<uint32_t>(time_.frameCount);
  // The lists are made again only before a walk, never from a step, so the ends stand.
  Component* const* const first = list.data();
  Component* const* const end = first + list.size();
  const UpdateRunSpan* run = updateRuns_.data();
  // Runs describe updateList_ only. For the late list the end equals the start, so the run test
  // below always fails.
  const UpdateRunSpan* const lastRun = run + (kLate ? 0 : updateRuns_.size());
  for (Component* const* at = first; at != end; ++at) {
    // The class's own function steps the whole run, without the ReadyToStep test made below for
    // single components. For a run [2, 5) it gets items 2 to 4, then the position is set to 4 so
    // that the loop's increment lands on 5.
    if (run != lastRun && at == first + run->begin) {
      run->step(at, first + run->end, frame);
      at = first + run->end - 1;
      ++run;
      continue;
    }
    Component* c = *at;
    if (!c->ReadyToStep(frame)) continue;
    if constexpr (kLate)
      SafeCall(*c, "late update", [c] { c->OnLateUpdate(); });
    else
      SafeCall(*c, "update", [c] { c->OnUpdate(); });
  }
}

void Runtime::DeliverFocus(bool lost) {
  if (tree_.orderStale()) RebuildLists();
  // Walked as a copy, so the loop does not depend on the member list staying as it is. The enabled
  // flag is read at each turn, because one listener may disable another.
  const auto listeners = appPauseList_;
  for (Component* c : listeners)
    if (c->enableDelivered_) SafeCall(*c, "focus", [c, lost] { c->OnAppPause(lost); });
}

void Runtime::RebuildLists() {
  updateList_.clear();
  lateUpdateList_.clear();
  appPauseList_.clear();
  uint32_t order = 0;
  tree_.Renumber([&](Object& o) {
    for (const auto& c : o.components()) {
      // Numbers every component, with or without hooks, since RunStarts sorts by it.
      c->order_ = order++;
      const uint32_t hooks = c->type().hooks;
      if (hooks & kHookUpdate) updateList_.push_back(c.get());
      if (hooks & kHookLateUpdate) lateUpdateList_.push_back(c.get());
      if (hooks & kHookAppPause) appPauseList_.push_back(c.get());
    }
  });
  // Two or more of a class that steps its own runs, side by side, make a run.
  updateRuns_.clear();
  // Types are compared by address. For A A B C C C, where A and C have an updateRun, this gives
  // [0, 2) and [3, 6). The spans come out ascending and without overlap, which lets RunUpdates
  // follow them with a single pointer.
  for (size_t i = 0; i < updateList_.size();) {
    const TypeInfo& type = updateList_[i]->type();
    size_t j = i + 1;
    while (j < updateList_.size() && &updateList_[j]->type() == &type) ++j;
    if (type.updateRun && j - i >= 2)
      updateRuns_.push_back({uint32_t(i), uint32_t(j), type.updateRun});
    i = j;
  }
}

void Runtime::EndOfFrame() {
  // Destroy steps may queue further removals, so this repeats until none are left. Each batch is
  // moved out first, as growing the list while walking it would invalidate the loop.
  while (!pendingDestroy_.empty()) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& weak : list)
      if (auto object = weak.lock()) RemoveNow(*object);
  }
  // Comes last, so objects removed in this frame are gone before the scene is switched.
  LoadRequested();
}

// ---------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------

void Runtime::OnActiveChanged(Object& object, bool nowActive) {
  if (nowActive)
    ActivateTree(object);
  else
    DeactivateTree(object, /*stopRoutines=*/true);
}

void Runtime::OnComponentAdded(Object& object, Component& c) {
  MarkStructureChanged();
  // On a hidden object, or one outside a scene, no step runs now; ActivateTree delivers create and
  // enable once it is shown.
  if (!object.scene() || !object.activeInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    SafeCall(c, "create", [&] { c.OnCreate(); });
  }
  // Asked again because the create step may have hidden the object.
  if (object.activeInHierarchy()) EnableComponent(c);
}

// Creates and enables one component before touching the next, then goes down to the children. With
// components A and B the order is A create, A enable, B create, B enable, so A's enable step
// cannot count on B having been created.
void Runtime::ActivateTree(Object& object) {
  // Nothing to run (a level builds its objects hidden, before their components join).
  if (object.components().empty() && object.children().empty()) return;
  auto keep = object.shared_from_this();
  // The size is read at each turn, because a step may add components to this object.
  for (size_t i = 0; i < object.components().size(); ++i) {
    // Held by the object, which is held above: components leave only with their object.
    Component* c = object.components()[i].get();
    if (!c->created_) {
      c->created_ = true;
      SafeCall(*c, "create", [&] { c->OnCreate(); });
    }
    if (!object.activeInHierarchy()) return;  // its create step hid it
    EnableComponent(*c);
  }
  if (object.children().empty()) return;
  // A copy, since steps may add, move or hide children. Each child is therefore tested again for
  // being shown and still belonging here.
  const auto children = object.children();
  for (const auto& child : children)
    if (child->activeSelf() && child->parent() == &object && object.activeInHierarchy())
      ActivateTree(*child);
}

// Disables the object's own components before its children. A child hidden on its own is passed
// over with its whole subtree.
void Runtime::DeactivateTree(Object& object, bool stopRoutines) {
  if (object.components().empty() && object.children().empty()) return;
  auto keep = object.shared_from_this();
  for (size_t i = 0; i < object.components().size(); ++i)
    DisableComponent(*object.components()[i], stopRoutines);
  if (object.children().empty()) return;
  const auto children = object.children();
  for (const auto& child : children)
    if (child->activeSelf()) DeactivateTree(*child, stopRoutines);
}

void Runtime::EnableComponent(Component& c) {
  // Enable and disable steps come in pairs: enableDelivered_ records that an enable is still to be
  // answered by a disable.
  if (!c.enabled_ || c.enableDelivered_) return;
  c.SetEnableDelivered(true);
  c.enabledFrame_ = static_cast<uint32_t>(time_.frameCount);
  SafeCall(c, "enable", [&] { c.OnEnable(); });
  // The enable step may have disabled the component again, hence the last test. startQueued_
  // prevents a second entry when it is switched off and on before its start.
  if (!c.started_ && !c.startQueued_ && c.enableDelivered_) {
    // Nothing to wait for without a start step (a level's many colliders); its per-frame
    // steps still begin next frame.
    if (!(c.type().hooks & kHookStart)) {
      c.SetStarted(true);
      return;
    }
    c.startQueued_ = true;
    // Held weakly, so a queued start does not keep a removed component alive.
    pendingStarts_.push_back(c.weak_from_this());
  }
}

void Runtime::DisableComponent(Component& c, bool stopRoutines) {
  // Done before the early return, so routines stop even on a component that was never enabled.
  if (stopRoutines) scheduler_.StopRoutines(c);
  if (!c.enableDelivered_) return;
  c.SetEnableDelivered(false);
  SafeCall(c, "disable", [&] { c.OnDisable(); });
}

void Runtime::AttachAndActivate(std::shared_ptr<Object> root, Object* parent) {
  // Taken before the pointer is moved into the tree.
  Object& object = *root;
  tree_.Attach(std::move(root), parent);
  if (object.activeInHierarchy()) ActivateTree(object);
}

void Runtime::RemoveNow(Object& object) {
  // Keeps the object alive until Unlink below has finished with it.
  auto keep = object.shared_from_this();
  if (!object.scene()) return;  // already gone with its parent
  // The whole tree is disabled before any of it is destroyed.
  if (object.activeInHierarchy()) DeactivateTree(object, true);
  // Before DestroyTree forgets the scene: a surviving root sits in the surviving list.
  auto& siblings = tree_.SiblingsOf(object);
  DestroyTree(object);
  tree_.Unlink(siblings, object);
}

void Runtime::DestroyTree(Object& object) {
  for (auto& c : object.components()) {
    scheduler_.StopRoutines(*c);
    // Deferred calls end here and not in DisableComponent, so they outlast a component that is
    // merely disabled.
    scheduler_.CancelCalls(*c);
    // A component whose create step never ran, for example on an object never shown, gets no
    // destroy step.
    if (c->created_) SafeCall(*c, "destroy", [&] { c->OnDestroy(); });
  }
  for (auto& child : object.children()) DestroyTree(*child);
  tree_.Forget(object);
}

// Disables every root before destroying the first, so disable steps can still reach objects under
// other roots. The roots are copied because steps may change the list, which the callers empty
// afterwards with ClearRoots.
void Runtime::UnloadRoots(Scene& scene) {
  const auto roots = scene.roots();
  for (const auto& root : roots)
    if (root->scene() && root->activeInHierarchy()) DeactivateTree(*root, true);
  for (const auto& root : roots)
    if (root->scene()) DestroyTree(*root);
}

void Runtime::Shutdown() {
  if (RefuseInFrame("Runtime::Shutdown")) return;
  for (Scene* scene : {&tree_.activeScene(), &tree_.surviving()}) {
    UnloadRoots(*scene);
    tree_.ClearRoots(*scene);
  }
  // Empties the per-frame lists of pointers to components that are now gone.
  RebuildLists();
  pendingStarts_.clear();
  pendingDestroy_.clear();
  // Comes last, to include what disable and destroy steps stored. A second call, such as the
  // destructor's after the game's own, finds no roots left and only saves again.
  if (prefs_) prefs_->Save();
}

// ---------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------

Object& Runtime::CreateObject(std::string name, Object* parent) {
  auto object = MakePooled<Object>(*this, std::move(name));
  tree_.IndexTag(*object);
  Object& made = *object;
  // Attached without ActivateTree, as a new object has no components whose steps could run.
  tree_.Attach(std::move(object), parent);
  return made;
}

Object& Runtime::Instantiate(const Object& original, Object* parent) {
  auto root = SceneBuilder(*this, tree_).Copy(original, parent);
  Object& made = *root;
  AttachAndActivate(std::move(root), parent);
  return made;
}

Object& Runtime::Instantiate(const Object& original, const glm::vec3& position,
                             const glm::quat& rotation, Object* parent) {
  // Placed before its create step runs, so the copy wakes up where it belongs.
  auto root = SceneBuilder(*this, tree_).Copy(original, parent, /*startHidden=*/true);
  Object& copy = *root;
  tree_.Attach(std::move(root), parent);
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  // Showing the copy is what sets off its create and enable steps. The copy of a hidden original
  // stays hidden.
  copy.SetActive(original.activeSelf());
  return copy;
}

Object* Runtime::InstantiatePrefab(const std::string& prefab, Object* parent) {
  SceneLoader loader(sceneList_.prefabDir());
  std::string error;
  auto desc = loader.LoadPrefab(prefab, error);
  if (!desc) {
    Log::EngineError(error);
    return nullptr;
  }
  std::vector<std::string> errors;
  auto root = SceneBuilder(*this, tree_).BuildTree(*desc, parent, errors);
  // Logged even when a tree was built; only a missing root makes the call fail.
  for (const auto& e : errors) Log::EngineError(e);
  if (!root) return nullptr;
  Object* made = root.get();
  AttachAndActivate(std::move(root), parent);
  return made;
}

void Runtime::Destroy(Object& object) {
  // MarkRemoved decides whether the object is queued. The weak pointer lets EndOfFrame skip an
  // object that no longer exists by then.
  if (tree_.MarkRemoved(object)) pendingDestroy_.push_back(object.weak_from_this());
}

void Runtime::DontDestroyOnLoad(Object& object) {
  if (object.parent()) {
    Log::EngineWarning("only root objects can survive scene loads: '" + object.Path() + "'");
    return;
  }
  if (object.scene() == &tree_.surviving()) return;
  tree_.MoveToSurviving(object);
}

// ---------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------

std::optional<std::string> Runtime::SceneNameFor(int index) {
  if (const std::string* name = sceneList_.NameAt(index)) return *name;
  Log::Error("Cannot load scene with build index " + std::to_string(index) +
             ": the scene list has " + std::to_string(sceneList_.size()) + " scenes");
  return std::nullopt;
}

void Runtime::LoadScene(std::string_view name) {
  // Checked at the call, so a wrong name is reported here and not at the end of the frame.
  if (!sceneList_.IndexOf(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the scene list");
    return;
  }
  loads_.Ask({std::string(name), nullptr, nullptr});
}

void Runtime::LoadScene(int index) {
  if (auto name = SceneNameFor(index)) LoadScene(*name);
}

std::shared_ptr<LoadOperation> Runtime::LoadSceneAsync(int index) {
  if (auto name = SceneNameFor(index)) return LoadSceneAsync(*name);
  return nullptr;
}

std::shared_ptr<LoadOperation> Runtime::LoadSceneAsync(std::string_view name) {
  auto file = sceneList_.FileOf(name);
  if (!file) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the scene list");
    return nullptr;
  }
  return loads_.StartBackground(std::string(name), *file, sceneList_.prefabDir(), time_.frameCount);
}

void Runtime::LoadRequested() {
  if (!loads_.requested()) return;
  auto request = loads_.TakeRequest();
  if (!request) return;
  std::string error;
  // A background load brings its data along; a plain request reads the file here, and the frame
  // waits for it.
  auto data = request->data ? request->data : SceneLoads::Read(sceneList_, request->name, error);
  if (!data) {
    Log::EngineError(error);
    lastLoadError_ = error;
    return;
  }
  const bool built = SwitchToScene(*data, sceneList_.IndexOf(request->name).value_or(-1));
  // Also told of a failed build, so whoever holds the operation learns the outcome.
  if (request->operation) SceneLoads::Finish(*request->operation, built, lastLoadError_);
}

bool Runtime::LoadSceneImmediately(std::string_view name) {
  if (RefuseInFrame("Runtime::LoadSceneImmediately")) return false;
  std::string error;
  auto data = SceneLoads::Read(sceneList_, std::string(name), error);
  if (!data) {
    Log::EngineError(error);
    lastLoadError_ = error;
    return false;
  }
  return SwitchToScene(*data, sceneList_.IndexOf(name).value_or(-1));
}

bool Runtime::LoadSceneData(std::shared_ptr<const SceneData> data, int buildIndex) {
  if (RefuseInFrame("Runtime::LoadSceneData")) return false;
  if (!data) return false;
  return SwitchToScene(*data, buildIndex);
}

bool Runtime::SwitchToScene(const SceneData& data, int buildIndex) {
  // A bad value fails the whole scene; the current one stays.
  std::vector<std::string> errors;
  // Built in full beside the running scene, which is only unloaded once this has succeeded.
  auto scene = SceneBuilder(*this, tree_).BuildScene(data, buildIndex, errors);
  if (!scene) {
    for (const auto& e : errors) Log::EngineError(e);
    lastLoadError_ = errors.empty() ? "scene '" + data.name + "' not built" : errors.front();
    return false;
  }

  prefs_->Save();
  // Unload the old scene: disable, destroy, drop. Surviving objects stay.
  ForEachSystem([&](System& s) { s.OnSceneUnloading(tree_.activeScene()); });
  // The systems were told just before, while the old objects were all still in place.
  UnloadRoots(tree_.activeScene());
  tree_.ClearRoots(tree_.activeScene());

  tree_.ReplaceActiveScene(std::move(scene));
  // Reset before the new scene's create steps, which may read it.
  time_.timeSinceLevelLoad = 0.0;
  ForEachSystem([&](System& s) { s.OnSceneLoaded(tree_.activeScene()); });
  // A copy, because create steps may add or remove roots. The systems already know the new scene
  // when these steps run, and start steps wait for a later frame.
  const auto roots = tree_.activeScene().roots();
  for (const auto& root : roots)
    if (root->scene() && root->activeSelf()) ActivateTree(*root);
  return true;
}

}  // namespace engine
