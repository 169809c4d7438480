/*
 * Carries a scene load from reading its file to the switch at the end of a frame. StartBackground
 * reads on another thread; Poll collects finished readings and passes them to Ask, which keeps a
 * single request; TakeRequest hands that request out, and Finish records on the operation how the
 * switch went. The reading thread writes only error_ and the future's result, and Poll touches
 * both only once the future is ready.
 */
#include "engine/core/SceneLoads.h"

#include <chrono>
#include <future>

#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneList.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

// Ends a read error: the place named may be a prefab's, so the scene is named too.
std::string NotLoaded(const std::string& scene) {
  return " (scene '" + scene + "' not loaded)";
}

}  // namespace

SceneLoads::~SceneLoads() = default;

std::shared_ptr<const SceneData> SceneLoads::Read(const SceneList& scenes, const std::string& name,
                                                  std::string& error) {
  auto file = scenes.FileOf(name);
  if (!file) {
    error = "Scene '" + name + "' is not in the scene list";
    return nullptr;
  }
  SceneLoader loader(scenes.prefabDir());
  auto data = loader.LoadFile(name, *file, error);
  if (!data) error += NotLoaded(name);
  return data;
}

// Each background load has its own loader, so readings that run side by side share no loader
// state. The lambda holds a plain pointer because a shared one could make the operation own itself
// through pending_; background_ keeps the operation alive until Poll has the result.
std::shared_ptr<LoadOperation> SceneLoads::StartBackground(const std::string& name,
                                                           const std::filesystem::path& file,
                                                           const std::filesystem::path& prefabDir,
                                                           uint64_t frame) {
  auto op = std::make_shared<LoadOperation>();
  op->sceneName_ = name;
  op->requestedFrame_ = frame;
  LoadOperation* raw = op.get();
  op->pending_ = std::async(std::launch::async,
                            [raw, sceneName = name, path = file,
                             prefabs = prefabDir]() -> std::shared_ptr<const SceneData> {
                              SceneLoader loader(prefabs);
                              auto data = loader.LoadFile(sceneName, path, raw->error_);
                              if (!data) raw->error_ += NotLoaded(sceneName);
                              return data;
                            });
  background_.push_back(op);
  return op;
}

void SceneLoads::Poll(uint64_t frame, bool wait, std::string& lastError) {
  for (auto it = background_.begin(); it != background_.end();) {
    auto& op = *it;
    // A load asked for in this frame is not ready in this frame: its caller sees progress.
    if (op->requestedFrame_ >= frame) {
      ++it;
      continue;
    }
    if (wait) op->pending_.wait();
    // A zero wait only asks for the state, so an unfinished reading stays listed for a later Poll.
    if (op->pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    // get() rethrows what the reading thread threw, which turns it into an ordinary failed load
    // here.
    try {
      op->prepared_ = op->pending_.get();
    } catch (const std::exception& e) {
      op->prepared_ = nullptr;
      op->error_ = e.what();
    }
    if (!op->prepared_) {
      op->failed_ = true;
      Log::EngineError(op->error_);
      lastError = op->error_;
    } else {
      op->progress_ = 0.9f;
      // If readings of A and then B are both found finished in one Poll, B stays as the request
      // and A is marked failed.
      Ask({op->sceneName_, op->prepared_, op});
    }
    it = background_.erase(it);
  }
}

void SceneLoads::Ask(Request request) {
  if (request_ && request_->operation && request_->operation != request.operation) {
    LoadOperation& replaced = *request_->operation;
    replaced.failed_ = true;
    replaced.error_ = "replaced by a load of '" + request.name + "' in the same frame";
    Log::EngineWarning("Scene '" + replaced.sceneName_ + "' was not loaded: " + replaced.error_);
  }
  request_ = std::move(request);
}

std::optional<SceneLoads::Request> SceneLoads::TakeRequest() {
  auto taken = std::move(request_);
  // A moved-from optional still holds a value; without the reset, requested() would stay true.
  request_.reset();
  return taken;
}

void SceneLoads::Finish(LoadOperation& operation, bool built, const std::string& error) {
  if (built) operation.progress_ = 1.0f;
  operation.done_ = built;
  operation.failed_ = !built;
  if (!built) operation.error_ = error;
}

}  // namespace engine
