#pragma once
// Where a frame's input comes from: the window's events, or a script.
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Feeds this frame's events into `state` (BeginFrame has run) and reports focus
  /// changes: each entry is true for focus lost, false for focus gained.
  virtual void Poll(InputState& state, std::vector<bool>& focusChanges) = 0;
};

}  // namespace engine
