#pragma once
// The input state of a runtime and the source that feeds it each frame.
#include <vector>

#include "engine/core/FrameInput.h"
#include "engine/core/System.h"
#include "engine/input/InputState.h"

namespace engine {

class InputSource;

class InputSystem : public System, public FrameInput {
 public:
  explicit InputSystem(Runtime& /*runtime*/) {}

  void TakeFrameInput(float unscaledDeltaTime, std::vector<bool>& focusChanges) override;
  void SetSource(InputSource* source) override { source_ = source; }
  InputState& state() override { return state_; }

 private:
  InputState state_;
  InputSource* source_ = nullptr;
};

}  // namespace engine
