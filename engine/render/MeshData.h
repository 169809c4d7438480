#pragma once
// A mesh as the CPU builds it: interleaved vertices and 16-bit triangle indices.
//
// Triangles wind so that (b - a) x (c - a) points out of the surface.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Bounds.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  Bounds bounds;

  uint16_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  /// Adds a triangle, turned if needed so that it faces the way its vertex normals point.
  void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
  /// Two triangles a-b-c and a-c-d, each turned the same way.
  void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
  void ComputeBounds();
};

}  // namespace engine
