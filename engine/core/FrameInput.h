#pragma once
// The frame's input phase as the runtime sees it. The input module fills in the state that
// components read; the runtime only asks for the frame's input and hears of focus changes.
#include <vector>

namespace engine {

class InputSource;
class InputState;

class FrameInput {
 public:
  virtual ~FrameInput() = default;
  /// Takes this frame's input, `unscaledDeltaTime` seconds of real time after the last, and
  /// appends the focus changes it saw in order: true for focus lost, false for gained.
  virtual void TakeFrameInput(float unscaledDeltaTime, std::vector<bool>& focusChanges) = 0;
  /// Where the events come from (a window, a script); nullptr for none.
  virtual void SetSource(InputSource* source) = 0;
  /// What components read this frame.
  virtual InputState& state() = 0;
};

}  // namespace engine
