#pragma once
// Drops one confetti piece over the window's rectangle: made on the rectangle's top edge
// when the emitter is created, it falls at a steady speed while spinning and is removed once
// it is below the bottom edge. A shower is many emitters.
//
// The lines are the top and bottom edges when the window's pivot and the template's anchors
// sit at the centres of their rectangles.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Window_Confetti : public engine::Component {
  KESTREL_COMPONENT(Window_Confetti)
 public:
  /// One falling piece: its own copy of the template, a child of the window.
  class Confetti {
   public:
    /// Copies `original` under `container` (shown, whatever the template is) at the anchored
    /// position `start`, in `color`, at 80% to 120% of the template's size, with a random
    /// angle, spin and fall speed; it is removed once below `lowest`.
    Confetti(const engine::Object& original, engine::Object& container, glm::vec2 start,
             glm::vec4 color, float lowest);

    /// One frame of motion in game time; true once the piece is below minimumY and its copy
    /// has been removed (or the copy is gone anyway).
    bool Step();

    /// The copy, whose Transform turns.
    engine::ObjectRef transform;
    engine::Ref<engine::RectTransform> rectTransform;
    glm::vec2 anchoredPosition{0.0f};
    /// Degrees; only z changes.
    glm::vec3 euler{0.0f};
    /// Degrees per second; the sign is the direction.
    float eulerSpeed = 0.0f;
    /// Units per second: x 0, y negative.
    glm::vec2 moveAmount{0.0f};
    float minimumY = 0.0f;
  };

  /// The live pieces, oldest first.
  const std::vector<std::unique_ptr<Confetti>>& pieces() const { return confettiList; }

  void OnCreate() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<Window_Confetti>& t);

 private:
  void SpawnConfetti();

  /// The piece template: an object with a RectTransform and an Image.
  engine::ObjectRef pfConfetti;
  /// The palette.
  std::vector<glm::vec4> colorArray;
  std::vector<std::unique_ptr<Confetti>> confettiList;
  /// The list as the step began; kept to reuse its memory.
  std::vector<Confetti*> snapshot_;
};

}  // namespace game
