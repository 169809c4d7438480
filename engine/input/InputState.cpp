/*
 * Turns presses, moves and releases into per-frame answers: edges that last one frame, held states
 * that persist, and two eased axes. BeginFrame must run before a frame's feeding calls, as it
 * wipes the edges they set, and UpdateAxes after them, as it reads the held keys. Feeding calls
 * journal the event first and then change the state. The first touch in the list also drives the
 * pointer, through the same helpers the mouse calls use.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kAxisSpeed = 3.0f;  // units per second of real time

float Ease(float value, float target, float dt) {
  // Reversing snaps through zero at once, as a digital stick feels right that way.
  if (target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) value = 0.0f;
  const float step = kAxisSpeed * dt;
  if (value < target) return std::min(value + step, target);
  if (value > target) return std::max(value - step, target);
  return value;
}

}  // namespace

bool InputState::anyKeyDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) || pointerDown_;
}

void InputState::BeginFrame() {
  // Touches are checked separately because TouchMove changes a phase and a delta without setting
  // marked_.
  if (!marked_ && touches_.empty()) return;  // a frame without input: nothing to clear
  marked_ = false;
  down_.fill(false);
  up_.fill(false);
  pointerDown_ = false;
  pointerUp_ = false;
  pointerConsumed_ = false;
  // Ended touches are reported for one frame, then dropped; the rest become stationary.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Cancelled;
                                }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

void InputState::PressKey(Key key) {
  Note(InputEvent::Kind::KeyDown, key);
  const auto k = static_cast<size_t>(key);
  // Only a change from up to down makes an edge, so a repeated press neither fires again nor
  // unbalances heldKeys_.
  if (!held_[k]) {
    down_[k] = true;
    marked_ = true;
    ++heldKeys_;
  }
  held_[k] = true;
}

void InputState::ReleaseKey(Key key) {
  Note(InputEvent::Kind::KeyUp, key);
  const auto k = static_cast<size_t>(key);
  if (held_[k]) {
    up_[k] = true;
    marked_ = true;
    --heldKeys_;
  }
  held_[k] = false;
}

void InputState::SetPointerPosition(glm::vec2 position) {
  Note(InputEvent::Kind::PointerMove, Key::None, 0, position);
  pointer_ = position;
}

void InputState::PressPointer() {
  Note(InputEvent::Kind::PointerDown);
  PointerDownBits();
}

void InputState::ReleasePointer() {
  Note(InputEvent::Kind::PointerUp);
  PointerUpBits();
}

// Kept apart from the journaling in PressPointer: a first finger calls this directly, so the
// journal holds its touch event alone and a replay does not press twice.
void InputState::PointerDownBits() {
  if (!pointerHeld_) {
    pointerDown_ = true;
    marked_ = true;
  }
  pointerHeld_ = true;
}

void InputState::PointerUpBits() {
  if (pointerHeld_) {
    pointerUp_ = true;
    marked_ = true;
  }
  pointerHeld_ = false;
}

void InputState::TouchDown(int id, glm::vec2 position) {
  Note(InputEvent::Kind::TouchDown, Key::None, id, position);
  touches_.push_back({id, TouchPhase::Began, position, glm::vec2(0.0f)});
  // The first finger doubles as the pointer, as on phones.
  if (touches_.size() == 1) {
    pointer_ = position;
    PointerDownBits();
  }
}

void InputState::TouchMove(int id, glm::vec2 position) {
  Note(InputEvent::Kind::TouchMove, Key::None, id, position);
  for (size_t i = 0; i < touches_.size(); ++i) {
    auto& t = touches_[i];
    if (t.id != id) continue;
    // Adds up, as several moves can arrive in one frame: x going 10, 14, 20 leaves a delta of 10.
    t.deltaPosition += position - t.position;
    t.position = position;
    // A finger that landed this frame stays Began, or a quick move would hide its landing from the
    // game.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    if (i == 0) pointer_ = position;
  }
}

void InputState::TouchUp(int id, glm::vec2 position, bool cancelled) {
  Note(cancelled ? InputEvent::Kind::TouchCancel : InputEvent::Kind::TouchUp, Key::None, id,
       position);
  for (size_t i = 0; i < touches_.size(); ++i) {
    auto& t = touches_[i];
    if (t.id != id) continue;
    t.deltaPosition += position - t.position;
    t.position = position;
    t.phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    if (i == 0) {
      pointer_ = position;
      PointerUpBits();
    }
  }
}

float InputState::RawHorizontal() const {
  float v = 0.0f;
  // Either key of a pair counts once, and opposite directions cancel to 0.
  if (GetKey(Key::Left) || GetKey(Key::A)) v -= 1.0f;
  if (GetKey(Key::Right) || GetKey(Key::D)) v += 1.0f;
  return v;
}

float InputState::RawVertical() const {
  float v = 0.0f;
  if (GetKey(Key::Down) || GetKey(Key::S)) v -= 1.0f;
  if (GetKey(Key::Up) || GetKey(Key::W)) v += 1.0f;
  return v;
}

void InputState::UpdateAxes(float unscaledDeltaTime) {
  // Comparing floats with exact zero works here because Ease returns the target itself on arrival.
  if (heldKeys_ == 0 && horizontal_ == 0.0f && vertical_ == 0.0f) return;  // at rest, and staying
  horizontal_ = Ease(horizontal_, RawHorizontal(), unscaledDeltaTime);
  vertical_ = Ease(vertical_, RawVertical(), unscaledDeltaTime);
}

float InputState::GetAxis(std::string_view axis) const {
  if (axis == "Horizontal") return horizontal_;
  if (axis == "Vertical") return vertical_;
  return 0.0f;
}

float InputState::GetAxisRaw(std::string_view axis) const {
  if (axis == "Horizontal") return RawHorizontal();
  if (axis == "Vertical") return RawVertical();
  return 0.0f;
}

}  // namespace engine
