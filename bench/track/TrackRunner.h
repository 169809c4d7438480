#pragma once
// The character of the track workload: runs along +z, changes lane every 90 frames,
// jumps every 180 frames when on the floor, and counts what it meets.
//
// Obstacles are on a layer its controller does not collide with; a trigger capsule of the
// controller's size on the same object counts each obstacle entered instead.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace kestrel::bench {

class TrackRunner : public engine::Component {
  KESTREL_COMPONENT(TrackRunner)
 public:
  int frames = 0;
  int pickups = 0;
  int obstacleHits = 0;
  int jumps = 0;

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::CharacterController* controller_ = nullptr;
  glm::vec3 velocity_{0.0f};
  int lane_ = 0;  ///< index into the cycle of lane targets
};

}  // namespace kestrel::bench
