#pragma once
// What the player is doing this frame: keys, movement axes, pointer and touches.
//
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
};

class InputState {
 public:
  // Queries -----------------------------------------------------------------------------
  bool GetKeyDown(Key key) const { return Bit(down_, key); }
  bool GetKey(Key key) const { return Bit(held_, key); }
  bool GetKeyUp(Key key) const { return Bit(up_, key); }
  bool anyKeyDown() const;
  /// The interface used this frame's press of the key: game code no longer sees it as
  /// pressed this frame (it stays held).
  void TakeKeyDown(Key key) { down_[static_cast<size_t>(key)] = false; }

  /// "Horizontal" or "Vertical": eases toward the pressed direction at 3 units/s.
  float GetAxis(std::string_view axis) const;
  /// -1, 0 or +1.
  float GetAxisRaw(std::string_view axis) const;

  /// Mouse button 0 (or the first finger).
  bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
  bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
  glm::vec2 mousePosition() const { return pointer_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  /// A control under the pointer took this press; game gestures should ignore it.
  bool pointerConsumed() const { return pointerConsumed_; }
  void SetPointerConsumed(bool consumed) {
    pointerConsumed_ = consumed;
    marked_ = marked_ || consumed;
  }

  // Feeding (drivers and scripts) -------------------------------------------------------
  /// Starts a frame: clears the edges of the last frame, keeps what is held.
  void BeginFrame();
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void SetPointerPosition(glm::vec2 position);
  void PressPointer();
  void ReleasePointer();
  /// Moves a finger; began/ended/cancelled phases come from TouchDown/TouchUp.
  void TouchDown(int id, glm::vec2 position);
  void TouchMove(int id, glm::vec2 position);
  void TouchUp(int id, glm::vec2 position, bool cancelled = false);
  /// Eases the axes by the real frame time; call once per frame after the keys are in.
  void UpdateAxes(float unscaledDeltaTime);
  /// While set, every feeding call above (not BeginFrame, not the axes) is also appended to
  /// `journal` as an event: what a recording keeps of a frame's input.
  void SetJournal(std::vector<InputEvent>* journal) { journal_ = journal; }

 private:
  using Bits = std::array<bool, static_cast<size_t>(Key::Count)>;
  static bool Bit(const Bits& bits, Key key) { return bits[static_cast<size_t>(key)]; }
  float RawHorizontal() const;
  float RawVertical() const;
  void Note(InputEvent::Kind kind, Key key = Key::None, int touch = 0, glm::vec2 at = {}) {
    if (journal_) journal_->push_back({kind, key, touch, at});
  }
  void PointerDownBits();
  void PointerUpBits();

  Bits down_{};
  Bits held_{};
  Bits up_{};
  glm::vec2 pointer_{0.0f};
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  bool pointerConsumed_ = false;
  std::vector<Touch> touches_;
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
  std::vector<InputEvent>* journal_ = nullptr;
  bool marked_ = false;  ///< a press, release or consumed pointer for the next frame to clear
  int heldKeys_ = 0;     ///< keys held: with none and both axes at rest, the axes stay
};

}  // namespace engine
