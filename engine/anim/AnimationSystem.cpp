/*
 * Steps the registered animators in the animate phase, holding them weakly so the list keeps none
 * alive. Register switches the phase on, and OnAnimate switches it off again when it finds the
 * list empty, so the next Register is what wakes the system.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"

namespace engine {

KESTREL_SYSTEM(AnimationSystem, SystemOrder::Animation);

AnimationSystem::AnimationSystem(Runtime& runtime)
    : library_(runtime.config().contentDir / "animations") {}

void AnimationSystem::Register(Animator& animator) {
  for (const auto& weak : animators_)
    if (weak.lock().get() == &animator) return;
  animators_.push_back(std::static_pointer_cast<Animator>(animator.shared_from_this()));
  TakePart(SystemPhase::Animate, true);
}

void AnimationSystem::Unregister(Animator& animator) {
  std::erase_if(animators_, [&](const std::weak_ptr<Animator>& weak) {
    auto a = weak.lock();
    return !a || a.get() == &animator;
  });
}

void AnimationSystem::OnAnimate(float dt) {
  std::erase_if(animators_, [](const std::weak_ptr<Animator>& weak) { return weak.expired(); });
  if (animators_.empty()) {
    TakePart(SystemPhase::Animate, false);  // idle until an animator registers
    return;
  }
  // The negated test also turns away a NaN step, which `dt <= 0` would let through.
  if (!(dt > 0.0f)) return;
  // A clip may hide an object (and so unregister its animator) while the list is walked.
  const auto animators = animators_;
  for (const auto& weak : animators)
    if (auto animator = weak.lock(); animator && animator->isActiveAndEnabled())
      animator->Advance(dt);
}

}  // namespace engine
