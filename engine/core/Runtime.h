#pragma once
// The engine's main loop: the frame and the lifecycle of components.
//
// One Runtime runs one game. A frame (Frame) goes: clock, input and focus, starts, physics,
// per-frame steps, routines and deferred calls, late steps, animation/audio/drawing, end
// of frame (removals, then a requested scene load). The objects and finds live in an
// ObjectTree, trees are made by a SceneBuilder, pending loads wait in SceneLoads, and the
// engine's systems are made at construction in SystemOrder. Components reach the platform
// through the runtime they belong to, so a component behaves the same in a window,
// headless and in a unit test.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameInput.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/core/SceneLoads.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/SystemPhases.h"
#include "engine/core/SystemSlot.h"
#include "engine/core/Time.h"

namespace engine {

class InputSource;
class InputState;
class LoadOperation;
class Preferences;
class WallClock;
struct SceneData;

struct RuntimeConfig {
  /// The game's data: scenes/, prefabs/, songs...
  std::filesystem::path contentDir = KESTREL_CONTENT_DIR;
  /// Where preferences and logs live; empty keeps preferences in memory only.
  std::filesystem::path dataDir;
  /// Background loads finish on the frame after they are asked for (headless replays).
  bool deterministicLoads = false;
};

class Runtime {
 public:
  /// Makes the engine's systems, in SystemOrder, and reads the scene list.
  explicit Runtime(RuntimeConfig config = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The frame ------------------------------------------------------------------------------
  /// Runs one frame with the given real frame time (capped at time().maximumDeltaTime).
  /// Not from inside a frame.
  void Frame(float realDeltaTime);
  /// Disables and removes every object, then writes the preferences (the game quits).
  /// Not from inside a frame: ask for it and return from the step instead.
  void Shutdown();
  void SetInputSource(InputSource* source);
  /// True while Frame runs (a step of a component is being called).
  bool inFrame() const { return inFrame_; }
  /// Microseconds per phase of the frames run so far.
  const FrameProfile& frameProfile() const { return profile_; }
  FrameProfile& frameProfile() { return profile_; }

  // Time -------------------------------------------------------------------------------------
  const Time& time() const { return time_; }
  void SetTimeScale(float scale);
  float timeScale() const { return time_.timeScale; }

  // Objects ----------------------------------------------------------------------------------
  /// A new empty object in the active scene (or under `parent`), shown and created at once.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  /// Copies an object tree with its component values; the copy is created at once and
  /// starts next frame. References inside the tree point to the copies.
  Object& Instantiate(const Object& original, Object* parent = nullptr);
  Object& Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);
  /// Builds a prefab from the content folder; nullptr (and an error logged) if it fails.
  Object* InstantiatePrefab(const std::string& prefab, Object* parent = nullptr);
  /// Removes the object and its children at the end of the frame.
  void Destroy(Object& object);
  /// Keeps the (root) object across scene loads until it is removed.
  void DontDestroyOnLoad(Object& object);

  /// The first shown object with the tag, in scene order, or nullptr. Looks only at the
  /// objects that carry the tag (an index kept by the runtime), not at the whole scene.
  Object* FindWithTag(std::string_view tag) const { return tree_.FindWithTag(tag); }
  std::vector<Object*> FindAllWithTag(std::string_view tag) const {
    return tree_.FindAllWithTag(tag);
  }
  /// Objects looked at by tag finds so far: what they cost, for benchmarks and tests.
  uint64_t tagFindVisits() const { return tree_.tagFindVisits(); }
  /// The first shown object with the name, or by slash path from a root ("Canvas/Panel").
  Object* Find(std::string_view nameOrPath) const { return tree_.Find(nameOrPath); }
  /// Like Find, hidden objects included (scripts and tools).
  Object* FindIncludingHidden(std::string_view nameOrPath) const {
    return tree_.FindIncludingHidden(nameOrPath);
  }
  /// The first component of type T on a shown object, in scene order.
  template <typename T>
  T* FindComponent() const;
  template <typename T>
  std::vector<T*> FindComponents() const;
  /// Calls `visit` for every object of the active scene, then the surviving ones.
  template <typename F>
  void ForEachObject(F&& visit, bool includeHidden = true) const;

  // Scenes -----------------------------------------------------------------------------------
  SceneList& sceneList() { return sceneList_; }
  const Scene& activeScene() const { return tree_.activeScene(); }
  Scene& activeScene() { return tree_.activeScene(); }
  /// Loads at the end of this frame. An unknown name logs an error and keeps the scene.
  void LoadScene(std::string_view name);
  void LoadScene(int index);
  /// Prepares off the main loop; progress polled once per frame; activated when ready.
  std::shared_ptr<LoadOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<LoadOperation> LoadSceneAsync(int index);
  /// Loads a scene right now, outside any frame (program start, tests). False on error.
  /// From inside a frame it is misuse (use LoadScene, which loads at the end of the frame).
  bool LoadSceneImmediately(std::string_view name);
  /// Builds scene data as the active scene right now (tests, generated scenes); not from
  /// inside a frame either.
  bool LoadSceneData(std::shared_ptr<const SceneData> data, int buildIndex = -1);
  const std::string& lastLoadError() const { return lastLoadError_; }

  // Platform ---------------------------------------------------------------------------------
  InputState& input() { return frameInput_->state(); }
  const InputState& input() const { return frameInput_->state(); }
  Preferences& prefs() { return *prefs_; }
  WallClock& clock() { return *clock_; }
  /// Replaces the wall clock (a virtual clock for scripts and tests).
  void SetClock(std::unique_ptr<WallClock> clock);
  /// When false, a window without focus stops advancing frames.
  bool runInBackground = true;
  /// The screen (window drawable) in pixels; headless runs keep a phone-like size.
  glm::ivec2 screenSize() const { return screenSize_; }
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
  bool hasFocus() const { return hasFocus_; }
  /// The game asks to end (a quit control); drivers stop after the frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  const RuntimeConfig& config() const { return config_; }

  /// The runtime's system of type T (every engine system exists from construction on).
  template <typename T>
  T& GetSystem();
  template <typename T>
  T* FindSystem() const;

  // Routines and deferred calls (through Component) -----------------------------------------
  Scheduler& scheduler() { return scheduler_; }

 private:
  friend class Object;
  friend class Component;

  void CreateSystems();
  void AddSystem(size_t slot, std::unique_ptr<System> system, uint8_t steps);
  // Frame phases
  void TakeInput(float dtReal);
  void RunStarts();
  /// Per-frame steps, or late ones.
  template <bool kLate>
  void RunUpdates();
  void DeliverFocus(bool lost);
  void EndOfFrame();
  template <typename Phase>
  void ForEachSystem(Phase&& phase);

  // Lifecycle
  void ActivateTree(Object& object);
  void DeactivateTree(Object& object, bool stopRoutines);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c, bool stopRoutines);
  void OnActiveChanged(Object& object, bool nowActiveInHierarchy);
  void OnComponentAdded(Object& object, Component& c);
  void MarkStructureChanged() { tree_.MarkChanged(); }
  void RebuildLists();
  void AttachAndActivate(std::shared_ptr<Object> root, Object* parent);
  void RemoveNow(Object& object);
  void DestroyTree(Object& object);
  void UnloadRoots(Scene& scene);

  // Scenes
  bool SwitchToScene(const SceneData& data, int buildIndex);
  void LoadRequested();
  std::optional<std::string> SceneNameFor(int index);
  bool RefuseInFrame(std::string_view call);

  RuntimeConfig config_;
  Time time_;
  FrameProfile profile_;
  FrameInput* frameInput_ = nullptr;
  bool hasFocus_ = true;
  bool quitRequested_ = false;
  glm::ivec2 screenSize_{540, 960};
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<WallClock> clock_;
  Scheduler scheduler_;
  SceneList sceneList_;
  ObjectTree tree_;

  // Per-frame lists in scene order, rebuilt when the tree changes.
  std::vector<Component*> updateList_;
  /// Stretches of updateList_ whose class steps its own runs: [begin, end) and the step.
  struct UpdateRunSpan {
    uint32_t begin = 0;
    uint32_t end = 0;
    UpdateRun step = nullptr;
  };
  std::vector<UpdateRunSpan> updateRuns_;
  std::vector<Component*> lateUpdateList_;
  std::vector<Component*> appPauseList_;
  std::vector<bool> focusChanges_;  // this frame's, kept to reuse its memory
  std::vector<std::weak_ptr<Component>> pendingStarts_;

  std::vector<std::weak_ptr<Object>> pendingDestroy_;
  SceneLoads loads_;
  std::string lastLoadError_;

  std::vector<std::unique_ptr<System>> systems_;  // in SystemOrder, then any made later
  std::vector<System*> systemsBySlot_;            // by SystemSlot::Of the class; null where none
  SystemPhases phases_;                           // the systems each phase visits
  bool inFrame_ = false;
};

template <typename T>
T* Runtime::FindComponent() const {
  T* found = nullptr;
  tree_.VisitAll([&](Object& o) {
    if (found || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        return;
      }
  });
  return found;
}

template <typename T>
std::vector<T*> Runtime::FindComponents() const {
  std::vector<T*> found;
  tree_.VisitAll([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  });
  return found;
}

template <typename F>
void Runtime::ForEachObject(F&& visit, bool includeHidden) const {
  tree_.VisitAll([&](Object& o) {
    if (includeHidden || o.activeInHierarchy()) visit(o);
  });
}

template <typename T>
T& Runtime::GetSystem() {
  if (T* found = FindSystem<T>()) return *found;
  // A system of no SystemOrder slot (a test's own) joins the end of the order.
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  AddSystem(SystemSlot::Of<T>(), std::move(system), System::StepsOf<T>());
  return ref;
}

template <typename T>
T* Runtime::FindSystem() const {
  const size_t slot = SystemSlot::Of<T>();
  return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
}

}  // namespace engine
