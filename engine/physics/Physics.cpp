/*
 * Passes ray casts to the runtime's physics world and maps layer names to mask bits. Names sit in
 * one list shared by all runtimes; a listed name's index is its bit, so bits after the first two
 * depend on the order of first use.
 */
#include "engine/physics/Physics.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(Runtime& runtime, const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance, RaycastHit* hit, uint32_t layerMask,
                      const Collider* ignore) {
  PhysicsWorld* world = runtime.FindSystem<PhysicsWorld>();
  // Without a physics world the answer is false and `hit` stays untouched.
  return world && world->Raycast(origin, direction, maxDistance, hit, layerMask, ignore);
}

uint32_t Physics::LayerBit(std::string_view layer) {
  static std::vector<std::string> names{"Default", "NoRays"};
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == layer) return 1u << i;
  if (names.size() < 32) {
    names.emplace_back(layer);
    // The first new name is third in the list, so it gets 1u << 2.
    return 1u << (names.size() - 1);
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::EngineWarning("more than 32 layer names; \"" + std::string(layer) +
                       "\" and later ones share the last layer bit");
  }
  return 1u << 31;
}

uint32_t Physics::LayerMask(std::initializer_list<std::string_view> layers) {
  uint32_t mask = 0;
  for (std::string_view layer : layers) mask |= LayerBit(layer);
  return mask;
}

}  // namespace engine
