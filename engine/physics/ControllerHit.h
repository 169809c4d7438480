#pragma once
// One solid collider a character controller touched during a move.
#include <glm/glm.hpp>

namespace engine {

class CharacterController;
class Collider;
class Object;

struct ControllerHit {
  CharacterController* controller = nullptr;
  /// The collider touched, and its object (name, tag).
  Collider* collider = nullptr;
  Object* object = nullptr;
  /// Where the surfaces met (world), and the touched surface's normal (unit, toward the mover).
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  /// The direction (unit) and length of the motion asked of Move.
  glm::vec3 moveDirection{0.0f};
  float moveLength = 0.0f;
};

}  // namespace engine
