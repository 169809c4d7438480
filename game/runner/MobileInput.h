#pragma once
// The swipe detector: one press-and-drag of the pointer or the first finger gives at most
// one swipe, recognised in the frame the drag grows past DEADZONE pixels.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class MobileInput : public engine::Component {
  KESTREL_COMPONENT(MobileInput)
 public:
  /// Shortest drag, in pixels, that counts as a swipe (strictly longer).
  static constexpr float DEADZONE = 10.0f;
  /// The detector created last; empty once its scene has gone.
  static engine::Ref<MobileInput> Instance;

  /// Each flag holds for exactly the frame its event is recognised.
  bool Tap() const { return tap; }
  glm::vec2 SwipeDelta() const { return swipeDelta; }
  bool SwipeLeft() const { return swipeLeft; }
  bool SwipeRight() const { return swipeRight; }
  bool SwipeUp() const { return swipeUp; }
  bool SwipeDown() const { return swipeDown; }

  void OnCreate() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<MobileInput>& t);

 private:
  void Forget();

  bool tap = false;
  bool swipeLeft = false;
  bool swipeRight = false;
  bool swipeUp = false;
  bool swipeDown = false;
  glm::vec2 swipeDelta{0.0f};
  /// Where the tracked press began; (0, 0) means no press is tracked.
  glm::vec2 startTouch{0.0f};
};

}  // namespace game
