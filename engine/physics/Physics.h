#pragma once
// Queries against the colliders of a runtime's scene, and layer masks.
//
// Layers are object layer names; each name gets one bit of a 32-bit mask the first time it
// is seen. "Default" is bit 0 and "NoRays" bit 1; ray casts skip "NoRays" unless asked.
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string_view>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;

class Physics {
 public:
  static constexpr uint32_t kDefaultLayerBit = 1u << 0;
  static constexpr uint32_t kNoRaysLayerBit = 1u << 1;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~kNoRaysLayerBit;

  /// The first solid collider a ray from `origin` along `direction` meets within
  /// `maxDistance` (inclusive), on the layers of `layerMask`. Trigger volumes are never
  /// hit, nor a collider the ray starts inside, nor `ignore` (a body testing what is below
  /// it). `hit` may be null.
  static bool Raycast(Runtime& runtime, const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance, RaycastHit* hit = nullptr,
                      uint32_t layerMask = kDefaultRaycastLayers, const Collider* ignore = nullptr);

  /// The mask bit of a layer name. Past 32 names the last bit is shared (and a warning logged).
  static uint32_t LayerBit(std::string_view layer);
  /// The mask of several layer names.
  static uint32_t LayerMask(std::initializer_list<std::string_view> layers);
};

}  // namespace engine
