/*
 * Takes SDL events in two stages. HandleEvent acts on quit and resize at once, and queues focus
 * changes and, while forwarding is on, player input. Poll pumps once more, then applies the queue
 * to the InputState in arrival order, so pumping between frames loses nothing. The held keys,
 * pointer flag and finger ids kept here let a focus loss release what this source had pressed.
 */
#include "engine/input/SdlInputSource.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SdlLibrary.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

bool IsPlayerInput(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return true;
    default:
      return false;
  }
}

/// A touch pad under a pointer is not a touch screen: its fingers only move the mouse.
bool IsTouchScreen(SDL_TouchID device) {
  const SdlLibrary* sdl = SdlLibrary::Loaded();
  if (!sdl || !sdl->WasInit(SDL_INIT_VIDEO)) return true;  // events fed by hand: no devices
  const SDL_TouchDeviceType type = sdl->GetTouchDeviceType(device);
  // Only the two indirect kinds are refused, so a device of unknown type still counts as a screen.
  return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

}  // namespace

SdlInputSource::SdlInputSource(Runtime& runtime, Window* window)
    : runtime_(runtime), window_(window) {}

std::optional<Key> SdlInputSource::MapKey(SDL_Keycode key) {
  // Offsets carry over because SDL's letter codes and the letters in Key are both consecutive:
  // SDLK_c is 2 past SDLK_a and becomes Key::C. The digit and function key ranges rely on the
  // same.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + static_cast<int>(key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // a phone's back button
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return std::nullopt;
  }
}

glm::vec2 SdlInputSource::screen() const {
  return glm::vec2(window_ ? window_->drawableSize() : runtime_.screenSize());
}

glm::vec2 SdlInputSource::WindowToPixels(float x, float y) const {
  // Mouse positions come in window points; on a high-density screen pixels are more.
  const glm::vec2 pixels = screen();
  const glm::vec2 points = window_ ? glm::vec2(window_->windowSize()) : pixels;
  // The lower bound of 1 avoids dividing by a zero window size. With 800x600 points and 1600x1200
  // pixels the scale is 2, so (100, 50) from the top-left becomes (200, 1100) from the
  // bottom-left.
  const glm::vec2 scale = pixels / glm::max(points, glm::vec2(1.0f));
  return {x * scale.x, pixels.y - y * scale.y};
}

glm::vec2 SdlInputSource::FingerToPixels(float x, float y) const {
  const glm::vec2 pixels = screen();
  // SDL gives finger positions as fractions of the window from the top: (0.25, 0.2) on 1000x500
  // pixels becomes (250, 400).
  return {x * pixels.x, (1.0f - y) * pixels.y};
}

int SdlInputSource::TouchId(SDL_FingerID finger, bool allocate) {
  if (auto it = touchIds_.find(finger); it != touchIds_.end()) return it->second;
  // Only a finger going down may get an id; a move or lift of an unknown finger yields -1, which
  // Apply ignores.
  if (!allocate) return -1;
  // The smallest id not in use, as phones number fingers.
  int id = 0;
  // With ids 0 and 2 in use, this stops at 1.
  while (std::any_of(touchIds_.begin(), touchIds_.end(),
                     [id](const auto& entry) { return entry.second == id; }))
    ++id;
  touchIds_[finger] = id;
  return id;
}

void SdlInputSource::Pump() {
  if (!window_) return;
  SDL_Event event;
  const SdlLibrary* sdl = SdlLibrary::Loaded();  // a window has opened it
  if (!sdl) return;
  while (sdl->PollEvent(&event)) HandleEvent(event);
}

void SdlInputSource::WaitAndPump(int milliseconds) {
  if (!window_) return;
  SDL_Event event;
  const SdlLibrary* sdl = SdlLibrary::Loaded();
  // The wait removes the event from SDL's queue, so it must be handled here before Pump drains the
  // rest.
  if (sdl && sdl->WaitEventTimeout(&event, milliseconds)) HandleEvent(event);
  Pump();
}

void SdlInputSource::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      // Skips events of other windows; without a window, any id is accepted.
      if (window_ && event.window.windowID != window_->windowId()) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (window_) runtime_.SetScreenSize(window_->drawableSize());
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The flag changes at once, while the game hears of the change through the queue at the
          // next Poll.
          windowFocused_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          pending_.push_back(event);  // delivered at the input step of the next frame
          return;
        default:
          return;
      }
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND: {
      // A phone sends these instead of window focus when the app is switched away.
      SDL_Event focus{};
      // Recast as a window event so Apply has a single path for focus. It goes straight to the
      // queue, past the window id check, so its id can stay zero.
      focus.type = SDL_WINDOWEVENT;
      focus.window.event = event.type == SDL_APP_DIDENTERFOREGROUND ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                    : SDL_WINDOWEVENT_FOCUS_LOST;
      windowFocused_ = event.type == SDL_APP_DIDENTERFOREGROUND;
      pending_.push_back(focus);
      return;
    }
    default:
      // Forwarding is tested on arrival: switching it off leaves already queued input to be
      // applied.
      if (forwardInput_ && IsPlayerInput(event.type)) pending_.push_back(event);
      return;
  }
}

void SdlInputSource::Poll(InputState& state, std::vector<bool>& focusChanges) {
  Pump();
  for (const auto& event : pending_) Apply(event, state, focusChanges);
  pending_.clear();
}

void SdlInputSource::Apply(const SDL_Event& event, InputState& state,
                           std::vector<bool>& focusChanges) {
  switch (event.type) {
    case SDL_WINDOWEVENT: {
      const bool lost = event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
      focusChanges.push_back(lost);
      if (lost) {
        // Keys let go while the window was away never send their release.
        for (Key key : held_) state.ReleaseKey(key);
        held_.clear();
        if (pointerHeld_) state.ReleasePointer();
        pointerHeld_ = false;
        // Loops over a copy because TouchUp writes to the list being read. Touches that already
        // ended keep their phase instead of turning into cancelled ones.
        for (const Touch& touch : std::vector<Touch>(state.touches()))
          if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled)
            state.TouchUp(touch.id, touch.position, true);
        // Later moves or lifts of these fingers now find no id and are dropped until they touch
        // down again.
        touchIds_.clear();
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Drops the system's auto-repeat, leaving real presses.
      if (event.key.repeat) return;
      const auto key = MapKey(event.key.keysym.sym);
      if (!key) return;
      if (event.type == SDL_KEYDOWN) {
        state.PressKey(*key);
        // Return and keypad Enter map to one Key, so a press can come while that key is held; the
        // check lists it once.
        if (std::find(held_.begin(), held_.end(), *key) == held_.end()) held_.push_back(*key);
      } else {
        state.ReleaseKey(*key);
        std::erase(held_, *key);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger, reported as such
      state.SetPointerPosition(
          WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      // The position goes in before the button, so the press lands where the click happened even
      // if no motion event came first.
      state.SetPointerPosition(
          WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        state.PressPointer();
        pointerHeld_ = true;
      } else {
        state.ReleasePointer();
        pointerHeld_ = false;
      }
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!IsTouchScreen(event.tfinger.touchId)) return;
      const glm::vec2 at = FingerToPixels(event.tfinger.x, event.tfinger.y);
      const int id = TouchId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return;  // a finger that went down before focus came back
      if (event.type == SDL_FINGERDOWN) {
        state.TouchDown(id, at);
      } else if (event.type == SDL_FINGERMOTION) {
        state.TouchMove(id, at);
      } else {
        state.TouchUp(id, at);
        // Frees the id only after TouchUp has used it; the next finger down may then take the same
        // number.
        touchIds_.erase(event.tfinger.fingerId);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace engine
