#pragma once
// The usual run step of a class that steps its own runs (TypeInfo::UpdateRun): each ready
// component's step (OnUpdate, or the inline function it calls), called directly. Instantiated
// in the class's own source file with a step defined there, the step is inlined into the loop.
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SafeCall.h"

namespace engine {

template <typename T, void (T::*kStep)() = &T::OnUpdate>
void StepEach(Component* const* first, Component* const* last, uint32_t frame) {
  static_assert(std::is_final_v<T>, "only a final class's step can be called directly");
  for (; first != last; ++first) {
    T* c = static_cast<T*>(*first);
    if (c->ReadyToStep(frame)) SafeCall(*c, "update", [c] { (c->*kStep)(); });
  }
}

}  // namespace engine
