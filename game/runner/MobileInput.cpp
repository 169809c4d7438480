/*
 * Turns mouse and first-finger drags into tap and swipe flags that last one frame. Each update
 * clears the flags, records or forgets where the press began, measures the drag from there and,
 * past the dead zone, sets one direction. Other components poll the result through Instance.
 */
#include "game/runner/MobileInput.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"

namespace game {

engine::Ref<MobileInput> MobileInput::Instance;

void MobileInput::OnCreate() {
  Instance = this;
}

void MobileInput::Forget() {
  startTouch = glm::vec2(0.0f);
  swipeDelta = glm::vec2(0.0f);
}

void MobileInput::OnUpdate() {
  const engine::InputState& input = runtime().input();
  tap = swipeLeft = swipeRight = swipeUp = swipeDown = false;

  if (input.GetMouseButtonDown(0)) {
    tap = true;
    startTouch = input.mousePosition();
  } else if (input.GetMouseButtonUp(0)) {
    Forget();
  }

  if (input.touchCount() > 0) {
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      tap = true;
      startTouch = touch.position;
    } else if (touch.phase == engine::TouchPhase::Ended ||
               touch.phase == engine::TouchPhase::Cancelled) {
      Forget();
    }
  }

  swipeDelta = glm::vec2(0.0f);
  if (startTouch != glm::vec2(0.0f)) {
    // A finger takes precedence over the mouse when both are down.
    if (input.touchCount() > 0)
      swipeDelta = input.GetTouch(0).position - startTouch;
    else if (input.GetMouseButton(0))
      swipeDelta = input.mousePosition() - startTouch;
  }

  // A drag of (-12, 5) is 13 pixels long, over the limit of 10, and mostly horizontal, so it is a
  // left swipe.
  if (glm::length(swipeDelta) > DEADZONE) {
    const float x = swipeDelta.x;
    const float y = swipeDelta.y;
    // A drag exactly on a diagonal counts as vertical.
    if (std::abs(x) > std::abs(y)) {
      if (x < 0)
        swipeLeft = true;
      else
        swipeRight = true;
    } else {
      if (y < 0)
        swipeDown = true;
      else
        swipeUp = true;
    }
    // Dropping the start keeps the same press from swiping again; it also zeroes swipeDelta, so
    // SwipeDelta() reads (0, 0) in the very frame a swipe flag is set.
    Forget();
  }
}

void MobileInput::Describe(engine::TypeBuilder<MobileInput>& t) {
  // Read-outs for scripts; the detector has nothing for a scene to set.
  t.Field("swipeDelta", &MobileInput::swipeDelta).Field("startTouch", &MobileInput::startTouch);
}

}  // namespace game
