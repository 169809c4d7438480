#pragma once
// Advances every enabled animator by game time, after the late steps of the frame. While
// the game is held (time scale 0) nothing moves and no transition is taken.
#include <memory>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/System.h"

namespace engine {

class Animator;
class Runtime;

class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Runtime& runtime);

  void OnAnimate(float dt) override;

  /// State machines and clips of the content, loaded once.
  AnimationLibrary& library() { return library_; }

  /// Animators take part while enabled (Animator does this itself).
  void Register(Animator& animator);
  void Unregister(Animator& animator);

 private:
  AnimationLibrary library_;
  std::vector<std::weak_ptr<Animator>> animators_;
};

}  // namespace engine
