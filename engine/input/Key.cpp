/*
 * Converts keys to names and back. The reverse lookup keeps no table: it runs KeyName over the
 * keys and compares in lower case, so the two directions agree.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string KeyName(Key key) {
  const int k = static_cast<int>(key);
  switch (key) {
    case Key::None:
      return "None";
    case Key::Left:
      return "Left";
    case Key::Right:
      return "Right";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    case Key::Space:
      return "Space";
    case Key::Return:
      return "Return";
    case Key::Escape:
      return "Escape";
    case Key::Backspace:
      return "Backspace";
    case Key::Tab:
      return "Tab";
    case Key::LeftShift:
      return "LeftShift";
    case Key::RightShift:
      return "RightShift";
    case Key::LeftControl:
      return "LeftControl";
    case Key::RightControl:
      return "RightControl";
    case Key::Count:
      return "None";
    default:
      break;
  }
  // These ranges need the letters, digits and function keys to stay consecutive in Key: F5 lies 4
  // past F1, giving "F5".
  if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
    return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
  if (k >= static_cast<int>(Key::Alpha0) && k <= static_cast<int>(Key::Alpha9))
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Alpha0))));
  if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12))
    return "F" + std::to_string(1 + k - static_cast<int>(Key::F1));
  return "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
  const std::string wanted = Lower(name);
  // Aliases work for parsing only; KeyName answers "Return" and "Escape".
  if (wanted == "enter") return Key::Return;
  if (wanted == "esc") return Key::Escape;
  // Starts past None, so the name "none" gives nullopt.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (Lower(KeyName(key)) == wanted) return key;
  }
  return std::nullopt;
}

}  // namespace engine
