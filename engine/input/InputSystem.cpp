/*
 * Runs one frame's input: old edges are cleared, the source, if set, feeds events, then the axes
 * ease.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/SystemRegistry.h"
#include "engine/input/InputSource.h"

namespace engine {

KESTREL_SYSTEM(InputSystem, SystemOrder::Input);

void InputSystem::TakeFrameInput(float unscaledDeltaTime, std::vector<bool>& focusChanges) {
  state_.BeginFrame();
  if (source_) source_->Poll(state_, focusChanges);
  state_.UpdateAxes(unscaledDeltaTime);
}

}  // namespace engine
