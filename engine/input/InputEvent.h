#pragma once
// One call that fed the input state during a frame's input step: a key, the pointer or a
// finger. A frame's events, applied again in order to a state that had the same past,
// give the same state: how a run is recorded at the input layer and played back.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {

class InputState;

struct InputEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    PointerMove,
    PointerDown,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel
  };

  Kind kind = Kind::KeyDown;
  Key key = Key::None;       ///< keys
  int touch = 0;             ///< touches: the finger's id
  glm::vec2 position{0.0f};  ///< pointer moves and touches, pixels

  /// Feeds the event to `state` as the call it records would.
  void ApplyTo(InputState& state) const;

  /// "key-down Left", "pointer-move 270 480", "touch-up 0 12.5 300"...; numbers are written
  /// so that they read back as the same float.
  std::string ToText() const;
  /// The event of a text ToText wrote; nullopt with `error` for anything else.
  static std::optional<InputEvent> FromText(std::string_view text, std::string& error);

  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
