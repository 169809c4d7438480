#pragma once
// The six planes of a camera's view volume, for throwing away what cannot be seen.
#include <array>
#include <glm/glm.hpp>

namespace engine {

class Frustum {
 public:
  /// From a projection * view matrix (OpenGL clip space, -w..w on all three axes).
  explicit Frustum(const glm::mat4& viewProjection);

  /// False only when the sphere lies wholly outside one of the planes.
  bool IntersectsSphere(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset; normalised
};

}  // namespace engine
