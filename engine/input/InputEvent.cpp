/*
 * Turns input events into text and back, and replays them on an input state. The table kKinds
 * gives each kind its word and the shape of its values; ToText and FromText both follow it, so the
 * two directions agree on the format. FromText splits the text at white space, checks the word
 * count, then parses the values. ApplyTo goes by the kind alone.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {
namespace {

struct KindName {
  InputEvent::Kind kind;
  const char* name;
  int numbers;  // after the name: 0, a key (-1), x y (2) or id x y (3)
};

// A new kind needs a row here: without one NameOf falls back to the first row, and FromText does
// not know its word.
constexpr std::array<KindName, 9> kKinds = {{
    {InputEvent::Kind::KeyDown, "key-down", -1},
    {InputEvent::Kind::KeyUp, "key-up", -1},
    {InputEvent::Kind::PointerMove, "pointer-move", 2},
    {InputEvent::Kind::PointerDown, "pointer-down", 0},
    {InputEvent::Kind::PointerUp, "pointer-up", 0},
    {InputEvent::Kind::TouchDown, "touch-down", 3},
    {InputEvent::Kind::TouchMove, "touch-move", 3},
    {InputEvent::Kind::TouchUp, "touch-up", 3},
    {InputEvent::Kind::TouchCancel, "touch-cancel", 3},
}};

const KindName& NameOf(InputEvent::Kind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

// to_chars without a precision writes the shortest text that reads back as the same float,
// whatever the locale: 12.5f gives "12.5".
std::string FloatText(float v) {
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// The whole word must be used up, so "12px" fails; isfinite turns away "inf" and "nan", which
// from_chars accepts.
bool ReadFloat(const std::string& word, float& out) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

void InputEvent::ApplyTo(InputState& state) const {
  switch (kind) {
    case Kind::KeyDown:
      state.PressKey(key);
      return;
    case Kind::KeyUp:
      state.ReleaseKey(key);
      return;
    case Kind::PointerMove:
      state.SetPointerPosition(position);
      return;
    case Kind::PointerDown:
      state.PressPointer();
      return;
    case Kind::PointerUp:
      state.ReleasePointer();
      return;
    case Kind::TouchDown:
      state.TouchDown(touch, position);
      return;
    case Kind::TouchMove:
      state.TouchMove(touch, position);
      return;
    case Kind::TouchUp:
    case Kind::TouchCancel:
      // Both ways a touch ends share this call; the last argument is true only for a cancel.
      state.TouchUp(touch, position, kind == Kind::TouchCancel);
      return;
  }
}

std::string InputEvent::ToText() const {
  const KindName& k = NameOf(kind);
  std::string text = k.name;
  if (k.numbers < 0) text += " " + KeyName(key);
  if (k.numbers == 3) text += " " + std::to_string(touch);
  if (k.numbers >= 2) text += " " + FloatText(position.x) + " " + FloatText(position.y);
  return text;
}

std::optional<InputEvent> InputEvent::FromText(std::string_view text, std::string& error) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) {
    error = "an empty input event";
    return std::nullopt;
  }
  const KindName* found = nullptr;
  for (const auto& k : kKinds)
    if (words[0] == k.name) found = &k;
  if (!found) {
    error = "unknown input event \"" + words[0] + "\"";
    return std::nullopt;
  }
  // Counts the event's word too: 2 for key-down (-1 stands for one key), 3 for pointer-move, 4 for
  // touch-down.
  const size_t expected = 1 + static_cast<size_t>(found->numbers < 0 ? 1 : found->numbers);
  if (words.size() != expected) {
    error = "\"" + std::string(text) + "\": " + found->name + " takes " +
            std::to_string(expected - 1) + " values";
    return std::nullopt;
  }
  InputEvent event;
  event.kind = found->kind;
  if (found->numbers < 0) {
    const auto key = KeyFromName(words[1]);
    if (!key) {
      error = "unknown key \"" + words[1] + "\"";
      return std::nullopt;
    }
    event.key = *key;
    return event;
  }
  // Index of the next value: a touch moves it past the id, so x is word 2 there and word 1 for
  // pointer-move.
  size_t at = 1;
  if (found->numbers == 3) {
    const auto& id = words[at++];
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), event.touch);
    // "-1" parses as an int, so the sign needs its own test; an id too large for int fails through
    // ec.
    if (ec != std::errc() || end != id.data() + id.size() || event.touch < 0) {
      error = "\"" + id + "\" is not a finger id";
      return std::nullopt;
    }
  }
  if (found->numbers >= 2 &&
      !(ReadFloat(words[at], event.position.x) && ReadFloat(words[at + 1], event.position.y))) {
    error = "\"" + std::string(text) + "\": positions are finite numbers";
    return std::nullopt;
  }
  return event;
}

}  // namespace engine
