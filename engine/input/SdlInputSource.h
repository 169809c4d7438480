#pragma once
// The window's events as the game's input: keyboard, mouse, fingers, focus, size, quit.
//
// Pixels with the origin at the bottom-left, y up. The mouse drives pointer button 0 and
// is never a touch; each finger on a touch screen is a touch, and the first finger also
// drives pointer button 0. Losing focus lets go of every held key and the pointer.
#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

class Runtime;
class Window;

class SdlInputSource : public InputSource {
 public:
  /// Without a window (tests) the screen is the runtime's screen size and nothing is pumped.
  SdlInputSource(Runtime& runtime, Window* window);

  /// Takes the window's waiting events. Window events (size, focus, quit) count at once;
  /// player input waits for the next Poll, or is dropped when input is not forwarded.
  void Pump();
  /// Waits up to `milliseconds` for an event, then pumps (a paused game sleeps here).
  void WaitAndPump(int milliseconds);
  /// One event, as Pump would take it (tests feed their own).
  void HandleEvent(const SDL_Event& event);

  void Poll(InputState& state, std::vector<bool>& focusChanges) override;

  /// A script drives the game: the window's keys, mouse and fingers are ignored.
  void SetForwardInput(bool forward) { forwardInput_ = forward; }
  bool quitRequested() const { return quit_; }
  /// Whether the window has focus, as of the last event seen.
  bool windowFocused() const { return windowFocused_; }

  /// The engine key for an SDL key, or nullopt for keys the game does not name.
  static std::optional<Key> MapKey(SDL_Keycode key);

 private:
  glm::vec2 WindowToPixels(float x, float y) const;
  glm::vec2 FingerToPixels(float x, float y) const;
  glm::vec2 screen() const;
  int TouchId(SDL_FingerID finger, bool allocate);
  void Apply(const SDL_Event& event, InputState& state, std::vector<bool>& focusChanges);

  Runtime& runtime_;
  Window* window_;
  std::vector<SDL_Event> pending_;
  std::vector<Key> held_;
  std::unordered_map<SDL_FingerID, int> touchIds_;
  bool forwardInput_ = true;
  bool quit_ = false;
  bool windowFocused_ = true;
  bool pointerHeld_ = false;
};

}  // namespace engine
