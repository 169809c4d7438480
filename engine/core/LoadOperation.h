#pragma once
// A background scene load: progress 0 .. 0.9 while the scene is prepared, 1 once active.
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "engine/core/SceneData.h"

namespace engine {

class LoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// The scene could not be read or built (error() says why, as the engine log did); the
  /// current scene stays, isDone() stays false and a routine waiting on the load resumes.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneLoads;
  std::string sceneName_;
  std::future<std::shared_ptr<const SceneData>> pending_;
  std::shared_ptr<const SceneData> prepared_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  uint64_t requestedFrame_ = 0;  // polled from the next frame on
  std::string error_;            // written by the preparing thread before its result is ready
};

}  // namespace engine
