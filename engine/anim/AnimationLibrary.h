#pragma once
// Finds state machines (content/animations/<name>.json) and clips
// (content/animations/clips/<name>.json) by name and keeps each after its first load.
// A missing or damaged file logs one engine error naming the file, the place and the
// problem; the name then reads as nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimationLibrary {
 public:
  explicit AnimationLibrary(std::filesystem::path animationDir);

  std::shared_ptr<const AnimatorController> Controller(std::string_view name);
  std::shared_ptr<const AnimationClip> Clip(std::string_view name);
  /// Controllers and clips made in code (tests, generated content).
  void Add(std::shared_ptr<const AnimatorController> controller);
  void Add(std::shared_ptr<const AnimationClip> clip);

 private:
  std::shared_ptr<const AnimationClip> LoadClip(const std::string& name, std::string& error);

  std::filesystem::path dir_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
  std::map<std::string, std::string, std::less<>> clipErrors_;
};

}  // namespace engine
