#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SystemClock.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/OverlayPass.h"

namespace engine {
namespace {

class IdResolver : public RefResolver {
 public:
  explicit IdResolver(const std::unordered_map<std::string, std::shared_ptr<Object>>& ids)
      : ids_(ids) {}
  std::shared_ptr<Object> Resolve(const nlohmann::json& value, std::string& error) const override {
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
      error = "expected {\"ref\": \"<id>\"} or null";
      return nullptr;
    }
    const auto id = value["ref"].get<std::string>();
    auto it = ids_.find(id);
    if (it == ids_.end()) {
      error = "no object with id \"" + id + "\"";
      return nullptr;
    }
    return it->second;
  }

 private:
  const std::unordered_map<std::string, std::shared_ptr<Object>>& ids_;
};

// Ends a read error: the place named may be a prefab's, so the scene is named too.
std::string NotLoaded(const std::string& scene) {
  return " (scene '" + scene + "' not loaded)";
}

class TreeRemap : public RefRemap {
 public:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map;
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const override {
    if (!original) return nullptr;
    auto it = map.find(original.get());
    return it == map.end() ? original : it->second;
  }
};

}  // namespace

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      prefs_(std::make_unique<Preferences>()),
      clock_(std::make_unique<SystemClock>()),
      activeScene_(std::make_unique<Scene>("", -1)) {
  if (!config_.dataDir.empty()) prefs_->Open(config_.dataDir / "prefs.json");
  std::string error;
  if (std::filesystem::exists(config_.contentDir / "scenes" / "index.json")) {
    if (!sceneList_.Load(config_.contentDir, error)) Log::EngineError(error);
  } else {
    sceneList_.SetPrefabDir(config_.contentDir / "prefabs");
  }
}

Runtime::~Runtime() {
  Shutdown();
  systemsByType_.clear();
  systems_.clear();
}

void Runtime::AddOverlay(OverlayPass* pass) {
  if (!pass || std::find(overlays_.begin(), overlays_.end(), pass) != overlays_.end()) return;
  overlays_.push_back(pass);
  std::stable_sort(overlays_.begin(), overlays_.end(), [](OverlayPass* a, OverlayPass* b) {
    return a->overlayOrder() < b->overlayOrder();
  });
}

void Runtime::RemoveOverlay(OverlayPass* pass) {
  std::erase(overlays_, pass);
}

void Runtime::SetClock(std::unique_ptr<WallClock> clock) {
  if (clock) clock_ = std::move(clock);
}

void Runtime::SetTimeScale(float scale) {
  time_.timeScale = scale < 0.0f ? 0.0f : scale;
}

// ---------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------

void Runtime::Frame(float realDeltaTime) {
  inFrame_ = true;
  // 1. Clock
  const float dtReal = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = dtReal;
  time_.deltaTime = dtReal * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dtReal;
  time_.timeSinceLevelLoad += time_.deltaTime;
  ++time_.frameCount;

  // 2. Input and focus
  input_.BeginFrame();
  std::vector<bool> focusChanges;
  if (inputSource_) inputSource_->Poll(input_, focusChanges);
  input_.UpdateAxes(dtReal);
  for (bool lost : focusChanges) {
    if (hasFocus_ == !lost) continue;
    hasFocus_ = !lost;
    DeliverFocus(lost);
    if (lost) prefs_->Save();
  }
  // Indexed: a step may make a new system (GetSystem), which grows the list.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();

  // 3. Starts
  RunStarts();

  // 4. Physics
  if (time_.deltaTime > 0.0f)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysics(time_.deltaTime);

  // 5. Per-frame steps
  if (listsDirty_) RebuildLists();
  const uint64_t frame = time_.frameCount;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (c->enableDelivered_ && c->started_ && c->enabledFrame_ < frame)
      SafeCall(*c, "update", [c] { c->OnUpdate(); });
  }

  // 6. Routines and deferred calls
  PollLoads();
  scheduler_.RunDue(time_.time, frame);

  // 7. Late steps
  if (listsDirty_) RebuildLists();
  for (size_t i = 0; i < lateUpdateList_.size(); ++i) {
    Component* c = lateUpdateList_[i];
    if (c->enableDelivered_ && c->started_ && c->enabledFrame_ < frame)
      SafeCall(*c, "late update", [c] { c->OnLateUpdate(); });
  }

  // 8. Animation, audio, drawing
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAnimate(time_.deltaTime);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAudio(dtReal);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();

  // 9. End of frame
  EndOfFrame();
  prefs_->Tick(time_.unscaledTime);
  inFrame_ = false;
}

void Runtime::RunStarts() {
  if (pendingStarts_.empty()) return;
  if (listsDirty_) RebuildLists();
  std::vector<std::shared_ptr<Component>> ready;
  std::vector<std::weak_ptr<Component>> later;
  for (auto& weak : pendingStarts_) {
    auto c = weak.lock();
    if (!c || c->started_) continue;
    if (!c->enableDelivered_) {
      c->startQueued_ = false;  // queued again when it is enabled
      continue;
    }
    if (c->enabledFrame_ >= time_.frameCount) {
      later.push_back(weak);
      continue;
    }
    ready.push_back(std::move(c));
  }
  pendingStarts_ = std::move(later);
  std::stable_sort(ready.begin(), ready.end(),
                   [](const auto& a, const auto& b) { return a->order_ < b->order_; });
  for (auto& c : ready) {
    if (!c->enableDelivered_) {
      c->startQueued_ = false;
      continue;
    }
    c->started_ = true;
    c->startQueued_ = false;
    SafeCall(*c, "start", [&] { c->OnStart(); });
  }
}

void Runtime::DeliverFocus(bool lost) {
  if (listsDirty_) RebuildLists();
  const auto listeners = appPauseList_;
  for (Component* c : listeners)
    if (c->enableDelivered_) SafeCall(*c, "focus", [c, lost] { c->OnAppPause(lost); });
}

void Runtime::VisitAll(const std::function<void(Object&)>& visit) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    visit(o);
    for (const auto& child : o.children_) walk(*child);
  };
  for (const auto& root : activeScene_->roots_) walk(*root);
  for (const auto& root : surviving_.roots_) walk(*root);
}

void Runtime::RebuildLists() {
  updateList_.clear();
  lateUpdateList_.clear();
  appPauseList_.clear();
  uint32_t order = 0;
  uint32_t objectOrder = 0;
  VisitAll([&](Object& o) {
    o.findOrder_ = objectOrder++;
    for (const auto& c : o.components_) {
      c->order_ = order++;
      const uint32_t hooks = c->type().hooks;
      if (hooks & kHookUpdate) updateList_.push_back(c.get());
      if (hooks & kHookLateUpdate) lateUpdateList_.push_back(c.get());
      if (hooks & kHookAppPause) appPauseList_.push_back(c.get());
    }
  });
  listsDirty_ = false;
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
  if (!object.scene_ || !object.activeInHierarchy()) return;
  if (!c.created_) {
    c.created_ = true;
    SafeCall(c, "create", [&] { c.OnCreate(); });
  }
  if (object.activeInHierarchy()) EnableComponent(c);
}

void Runtime::ActivateTree(Object& object) {
  auto keep = object.shared_from_this();
  for (size_t i = 0; i < object.components_.size(); ++i) {
    auto c = object.components_[i];
    if (!c->created_) {
      c->created_ = true;
      SafeCall(*c, "create", [&] { c->OnCreate(); });
    }
    if (!object.activeInHierarchy()) return;  // its create step hid it
    EnableComponent(*c);
  }
  const auto children = object.children_;
  for (const auto& child : children)
    if (child->activeSelf_ && child->parent_ == &object && object.activeInHierarchy())
      ActivateTree(*child);
}

void Runtime::DeactivateTree(Object& object, bool stopRoutines) {
  auto keep = object.shared_from_this();
  for (size_t i = 0; i < object.components_.size(); ++i)
    DisableComponent(*object.components_[i], stopRoutines);
  const auto children = object.children_;
  for (const auto& child : children)
    if (child->activeSelf_) DeactivateTree(*child, stopRoutines);
}

void Runtime::EnableComponent(Component& c) {
  if (!c.enabled_ || c.enableDelivered_) return;
  c.enableDelivered_ = true;
  c.enabledFrame_ = time_.frameCount;
  SafeCall(c, "enable", [&] { c.OnEnable(); });
  if (!c.started_ && !c.startQueued_ && c.enableDelivered_) {
    // Nothing to wait for without a start step (a level's many colliders); its per-frame
    // steps still begin next frame.
    if (!(c.type().hooks & kHookStart)) {
      c.started_ = true;
      return;
    }
    c.startQueued_ = true;
    pendingStarts_.push_back(c.weak_from_this());
  }
}

void Runtime::DisableComponent(Component& c, bool stopRoutines) {
  if (stopRoutines) scheduler_.StopRoutines(c);
  if (!c.enableDelivered_) return;
  c.enableDelivered_ = false;
  SafeCall(c, "disable", [&] { c.OnDisable(); });
}

// ---------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------

std::vector<std::shared_ptr<Object>>& Runtime::RootsOf(Object& object) {
  return object.scene_ == &surviving_ ? surviving_.roots_ : activeScene_->roots_;
}

Object& Runtime::CreateObject(std::string name, Object* parent) {
  auto object = std::make_shared<Object>(*this, std::move(name));
  object->scene_ = parent ? parent->scene_ : activeScene_.get();
  object->parent_ = parent;
  IndexTag(*object);
  if (parent)
    parent->children_.push_back(object);
  else
    activeScene_->roots_.push_back(object);
  MarkStructureChanged();
  return *object;
}

Object& Runtime::Instantiate(const Object& original, Object* parent) {
  TreeRemap remap;
  std::function<std::shared_ptr<Object>(const Object&, Object*)> clone = [&](const Object& from,
                                                                             Object* newParent) {
    auto copy = std::make_shared<Object>(*this, from.name_);
    copy->tag_ = from.tag_;
    IndexTag(*copy);
    copy->layer_ = from.layer_;
    copy->activeSelf_ = from.activeSelf_;
    copy->parent_ = newParent;
    copy->transform_.localPosition_ = from.transform_.localPosition_;
    copy->transform_.localRotation_ = from.transform_.localRotation_;
    copy->transform_.localScale_ = from.transform_.localScale_;
    remap.map[&from] = copy;
    for (const auto& c : from.components_) {
      if (!c->type().create) continue;
      auto made = c->type().create();
      made->object_ = copy.get();
      made->enabled_ = c->enabled_;
      copy->components_.push_back(std::move(made));
    }
    for (const auto& child : from.children_) copy->children_.push_back(clone(*child, copy.get()));
    return copy;
  };
  auto root = clone(original, parent);
  for (const auto& [from, to] : remap.map)
    for (size_t i = 0; i < from->components_.size() && i < to->components_.size(); ++i) {
      const Component& src = *from->components_[i];
      Component& dst = *to->components_[i];
      for (const auto& field : src.type().fields) field.copy(src, dst, remap);
    }
  Scene* scene = parent ? parent->scene_ : activeScene_.get();
  std::function<void(Object&)> place = [&](Object& o) {
    o.scene_ = scene;
    for (const auto& child : o.children_) place(*child);
  };
  place(*root);
  if (parent)
    parent->children_.push_back(root);
  else
    activeScene_->roots_.push_back(root);
  MarkStructureChanged();
  if (root->activeInHierarchy()) ActivateTree(*root);
  return *root;
}

Object& Runtime::Instantiate(const Object& original, const glm::vec3& position,
                             const glm::quat& rotation, Object* parent) {
  // Placed before its create step runs, so the copy wakes up where it belongs.
  const bool wasActive = original.activeSelf_;
  const_cast<Object&>(original).activeSelf_ = false;
  Object& copy = Instantiate(original, parent);
  const_cast<Object&>(original).activeSelf_ = wasActive;
  copy.transform_.SetPosition(position);
  copy.transform_.SetRotation(rotation);
  copy.SetActive(wasActive);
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
  std::vector<std::pair<Component*, const void*>> pending;
  std::unordered_map<std::string, std::shared_ptr<Object>> ids;
  Scene* scene = parent ? parent->scene_ : activeScene_.get();
  auto root = BuildObject(*desc, parent, scene, pending, ids);
  IdResolver resolver(ids);
  for (auto& [component, specPtr] : pending) {
    const auto& cs = *static_cast<const ComponentSpec*>(specPtr);
    for (const auto& [field, value] : cs.fields.items()) {
      auto err = component->type().FindField(field)->write(*component, value, resolver);
      if (!err.empty()) Log::EngineError(cs.file + " at " + cs.pointer + "/" + field + ": " + err);
    }
  }
  if (parent)
    parent->children_.push_back(root);
  else
    activeScene_->roots_.push_back(root);
  MarkStructureChanged();
  if (root->activeInHierarchy()) ActivateTree(*root);
  return root.get();
}

void Runtime::Destroy(Object& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  pendingDestroy_.push_back(object.weak_from_this());
}

void Runtime::DontDestroyOnLoad(Object& object) {
  if (object.parent_) {
    Log::EngineWarning("only root objects can survive scene loads: '" + object.Path() + "'");
    return;
  }
  if (object.scene_ == &surviving_) return;
  auto self = object.shared_from_this();
  auto& roots = activeScene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
  surviving_.roots_.push_back(self);
  std::function<void(Object&)> place = [&](Object& o) {
    o.scene_ = &surviving_;
    o.surviving_ = true;
    for (const auto& child : o.children_) place(*child);
  };
  place(object);
  MarkStructureChanged();
}

void Runtime::IndexTag(Object& object) {
  if (object.tagIndexed_) return;
  auto& list = tagIndex_[object.tag_.str()];
  object.tagSlot_ = uint32_t(list.size());
  list.push_back(&object);
  object.tagIndexed_ = true;
}

void Runtime::UnindexTag(Object& object) {
  if (!object.tagIndexed_) return;
  object.tagIndexed_ = false;
  auto bucket = tagIndex_.find(object.tag_.str());
  if (bucket == tagIndex_.end()) return;
  auto& list = bucket->second;
  const uint32_t slot = object.tagSlot_;
  if (slot >= list.size() || list[slot] != &object) return;
  list[slot] = list.back();
  list[slot]->tagSlot_ = slot;
  list.pop_back();  // an emptied list stays: a game has few tags, and objects change theirs
}

std::vector<Object*> Runtime::ShownWithTag(std::string_view tag, bool firstOnly) const {
  std::vector<Object*> shown;
  auto bucket = tagIndex_.find(tag);
  if (bucket == tagIndex_.end()) return shown;
  for (Object* o : bucket->second) {
    ++tagFindVisits_;
    if (o->scene_ && o->activeInHierarchy()) shown.push_back(o);
  }
  if (shown.size() < 2) return shown;
  if (listsDirty_) {
    // The order numbers are stale after a change to the tree: walk it, as few as needed.
    const std::unordered_set<Object*> wanted(shown.begin(), shown.end());
    shown.clear();
    std::function<bool(Object&)> walk = [&](Object& o) {
      ++tagFindVisits_;
      if (!o.activeSelf_) return false;
      if (wanted.count(&o)) {
        shown.push_back(&o);
        if (firstOnly || shown.size() == wanted.size()) return true;
      }
      for (const auto& child : o.children_)
        if (walk(*child)) return true;
      return false;
    };
    using Roots = std::vector<std::shared_ptr<Object>>;
    for (const Roots* roots : {static_cast<const Roots*>(&activeScene_->roots_),
                               static_cast<const Roots*>(&surviving_.roots_)})
      for (const auto& root : *roots)
        if (walk(*root)) return shown;
    return shown;
  }
  const auto before = [](const Object* a, const Object* b) {
    return a->findOrder_ < b->findOrder_;
  };
  if (firstOnly) return {*std::min_element(shown.begin(), shown.end(), before)};
  std::sort(shown.begin(), shown.end(), before);
  return shown;
}

Object* Runtime::FindWithTag(std::string_view tag) const {
  const auto shown = ShownWithTag(tag, true);
  return shown.empty() ? nullptr : shown.front();
}

std::vector<Object*> Runtime::FindAllWithTag(std::string_view tag) const {
  return ShownWithTag(tag, false);
}

Object* Runtime::FindIncludingHidden(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    const auto slash = nameOrPath.find('/');
    const auto rootName = nameOrPath.substr(0, slash);
    for (const std::vector<std::shared_ptr<Object>>* roots :
         {static_cast<const std::vector<std::shared_ptr<Object>>*>(&activeScene_->roots_),
          static_cast<const std::vector<std::shared_ptr<Object>>*>(&surviving_.roots_)})
      for (const auto& root : *roots)
        if (root->name_ == rootName)
          if (Object* o = root->FindChild(nameOrPath.substr(slash + 1))) return o;
    return nullptr;
  }
  Object* found = nullptr;
  VisitAll([&](Object& o) {
    if (!found && o.name_ == nameOrPath) found = &o;
  });
  return found;
}

Object* Runtime::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    Object* o = FindIncludingHidden(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  Object* found = nullptr;
  VisitAll([&](Object& o) {
    if (!found && o.name_ == nameOrPath && o.activeInHierarchy()) found = &o;
  });
  return found;
}

void Runtime::EndOfFrame() {
  while (!pendingDestroy_.empty()) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& weak : list)
      if (auto object = weak.lock()) RemoveNow(*object);
  }
  if (pendingLoad_) {
    SceneRequest request = std::move(*pendingLoad_);
    pendingLoad_.reset();
    std::string error;
    auto data = request.data ? request.data : ReadScene(request.name, error);
    if (!data) {
      Log::EngineError(error);
      lastLoadError_ = error;
      return;
    }
    const int index = sceneList_.IndexOf(request.name).value_or(-1);
    const bool built = BuildScene(*data, index);
    if (request.operation) {
      request.operation->progress_ = built ? 1.0f : request.operation->progress_;
      request.operation->done_ = built;
      request.operation->failed_ = !built;
      if (!built) request.operation->error_ = lastLoadError_;  // BuildScene logged it
    }
  }
}

void Runtime::RequestLoad(SceneRequest request) {
  // A load asked for later wins; a background load it replaces must not wait for ever.
  if (pendingLoad_ && pendingLoad_->operation && pendingLoad_->operation != request.operation) {
    LoadOperation& replaced = *pendingLoad_->operation;
    replaced.failed_ = true;
    replaced.error_ = "replaced by a load of '" + request.name + "' in the same frame";
    Log::EngineWarning("Scene '" + replaced.sceneName_ + "' was not loaded: " + replaced.error_);
  }
  pendingLoad_ = std::move(request);
}

void Runtime::RemoveNow(Object& object) {
  auto keep = object.shared_from_this();
  if (!object.scene_) return;  // already gone with its parent
  if (object.activeInHierarchy()) DeactivateTree(object, true);
  // Before DestroyTree forgets the scene: a surviving root sits in the surviving list.
  auto& siblings = object.parent_ ? object.parent_->children_ : RootsOf(object);
  DestroyTree(object);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  object.parent_ = nullptr;
  MarkStructureChanged();
}

void Runtime::DestroyTree(Object& object) {
  for (auto& c : object.components_) {
    scheduler_.StopRoutines(*c);
    scheduler_.CancelCalls(*c);
    if (c->created_) SafeCall(*c, "destroy", [&] { c->OnDestroy(); });
  }
  for (auto& child : object.children_) DestroyTree(*child);
  UnindexTag(object);
  object.scene_ = nullptr;
  object.destroyed_ = true;
}

void Runtime::Shutdown() {
  if (inFrame_) return;
  for (Scene* scene : {activeScene_.get(), &surviving_}) {
    const auto roots = scene->roots_;
    for (const auto& root : roots)
      if (root->scene_ && root->activeInHierarchy()) DeactivateTree(*root, true);
    for (const auto& root : roots)
      if (root->scene_) DestroyTree(*root);
    scene->roots_.clear();
  }
  MarkStructureChanged();
  RebuildLists();
  pendingStarts_.clear();
  pendingDestroy_.clear();
  if (prefs_) prefs_->Save();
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
  if (!sceneList_.IndexOf(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the scene list");
    return;
  }
  RequestLoad(SceneRequest{std::string(name), nullptr, nullptr});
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
  auto op = std::make_shared<LoadOperation>();
  op->sceneName_ = std::string(name);
  op->requestedFrame_ = time_.frameCount;
  LoadOperation* raw = op.get();
  op->pending_ = std::async(std::launch::async,
                            [raw, sceneName = std::string(name), path = *file,
                             prefabs = sceneList_.prefabDir()]() -> std::shared_ptr<SceneData> {
                              SceneLoader loader(prefabs);
                              auto data = loader.LoadFile(sceneName, path, raw->error_);
                              if (!data) raw->error_ += NotLoaded(sceneName);
                              return data;
                            });
  backgroundLoads_.push_back(op);
  return op;
}

void Runtime::PollLoads() {
  for (auto it = backgroundLoads_.begin(); it != backgroundLoads_.end();) {
    auto& op = *it;
    // A load asked for in this frame is not ready in this frame: its caller sees progress.
    if (op->requestedFrame_ >= time_.frameCount) {
      ++it;
      continue;
    }
    if (config_.deterministicLoads) op->pending_.wait();
    if (op->pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    try {
      op->prepared_ = op->pending_.get();
    } catch (const std::exception& e) {
      op->prepared_ = nullptr;
      op->error_ = e.what();
    }
    if (!op->prepared_) {
      op->failed_ = true;
      Log::EngineError(op->error_);
      lastLoadError_ = op->error_;
    } else {
      op->progress_ = 0.9f;
      RequestLoad(SceneRequest{op->sceneName_, op->prepared_, op});
    }
    it = backgroundLoads_.erase(it);
  }
}

std::shared_ptr<SceneData> Runtime::ReadScene(const std::string& name, std::string& error) {
  auto file = sceneList_.FileOf(name);
  if (!file) {
    error = "Scene '" + name + "' is not in the scene list";
    return nullptr;
  }
  SceneLoader loader(sceneList_.prefabDir());
  auto data = loader.LoadFile(name, *file, error);
  if (!data) error += NotLoaded(name);
  return data;
}

bool Runtime::LoadSceneImmediately(std::string_view name) {
  std::string error;
  auto data = ReadScene(std::string(name), error);
  if (!data) {
    Log::EngineError(error);
    lastLoadError_ = error;
    return false;
  }
  return BuildScene(*data, sceneList_.IndexOf(name).value_or(-1));
}

bool Runtime::LoadSceneData(std::shared_ptr<SceneData> data, int buildIndex) {
  if (!data) return false;
  return BuildScene(*data, buildIndex);
}

std::shared_ptr<Object> Runtime::BuildObject(
    const ObjectSpec& desc, Object* parent, Scene* scene,
    std::vector<std::pair<Component*, const void*>>& pending,
    std::unordered_map<std::string, std::shared_ptr<Object>>& ids) {
  auto object = std::make_shared<Object>(*this, desc.name);
  object->tag_ = desc.tag;
  IndexTag(*object);
  object->layer_ = desc.layer;
  object->activeSelf_ = desc.active;
  object->parent_ = parent;
  object->scene_ = scene;
  object->transform_.localPosition_ = desc.position;
  object->transform_.localRotation_ = Transform::QuatFromEuler(desc.rotation);
  object->transform_.localScale_ = desc.scale;
  if (!desc.id.empty()) ids[desc.id] = object;
  for (const auto& cs : desc.components) {
    auto c = cs.type->create();
    c->object_ = object.get();
    c->enabled_ = cs.enabled;
    pending.emplace_back(c.get(), &cs);
    object->components_.push_back(std::move(c));
  }
  for (const auto& child : desc.children)
    object->children_.push_back(BuildObject(child, object.get(), scene, pending, ids));
  return object;
}

bool Runtime::BuildScene(const SceneData& data, int buildIndex) {
  auto scene = std::make_unique<Scene>(data.name, buildIndex);
  scene->settings_ = data.settings;
  std::vector<std::pair<Component*, const void*>> pending;
  std::unordered_map<std::string, std::shared_ptr<Object>> ids;
  for (const auto& desc : data.roots)
    scene->roots_.push_back(BuildObject(desc, nullptr, scene.get(), pending, ids));

  // Field values are set before any step runs; a bad value fails the whole scene.
  IdResolver resolver(ids);
  std::vector<std::string> errors;
  for (auto& [component, specPtr] : pending) {
    const auto& cs = *static_cast<const ComponentSpec*>(specPtr);
    for (const auto& [field, value] : cs.fields.items()) {
      const FieldInfo* info = component->type().FindField(field);
      auto err = info ? info->write(*component, value, resolver) : "unknown field";
      if (!err.empty()) errors.push_back(cs.file + " at " + cs.pointer + "/" + field + ": " + err);
    }
  }
  if (!errors.empty()) {
    for (const auto& e : errors) Log::EngineError(e);
    lastLoadError_ = errors.front();
    // The half-built objects never became live; detach them without any step.
    for (auto& root : scene->roots_) {
      std::function<void(Object&)> unhook = [&](Object& o) {
        UnindexTag(o);
        o.scene_ = nullptr;
        for (auto& child : o.children_) unhook(*child);
      };
      unhook(*root);
    }
    return false;
  }

  prefs_->Save();
  // Unload the old scene: disable, destroy, drop. Surviving objects stay.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(*activeScene_);
  const auto oldRoots = activeScene_->roots_;
  for (const auto& root : oldRoots)
    if (root->scene_ && root->activeInHierarchy()) DeactivateTree(*root, true);
  for (const auto& root : oldRoots)
    if (root->scene_) DestroyTree(*root);
  activeScene_->roots_.clear();

  activeScene_ = std::move(scene);
  time_.timeSinceLevelLoad = 0.0;
  MarkStructureChanged();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*activeScene_);
  const auto roots = activeScene_->roots_;
  for (const auto& root : roots)
    if (root->scene_ && root->activeSelf_) ActivateTree(*root);
  return true;
}

}  // namespace engine
