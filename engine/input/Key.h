#pragma once
// Keyboard keys the game and scripts name.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key : int {
  None = 0,
  Left,
  Right,
  Up,
  Down,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  Count
};

/// "Left", "Space", "A", "0", "F5"... (case-insensitive); nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

}  // namespace engine
