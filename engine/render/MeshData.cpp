/*
 * Appends vertices and consistently wound triangles to a mesh, and fits its bounds on request.
 */
#include "engine/render/MeshData.h"

#include <utility>

namespace engine {

uint16_t MeshData::AddVertex(const glm::vec3& position, const glm::vec3& normal,
                             const glm::vec2& uv) {
  vertices.push_back({position, normal, uv});
  // Indices are 16-bit, so they identify vertices uniquely only up to 65536 per mesh.
  return static_cast<uint16_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
  const auto& va = vertices[a];
  const auto& vb = vertices[b];
  const auto& vc = vertices[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  const glm::vec3 normals = va.normal + vb.normal + vc.normal;
  // A negative dot product means the winding faces against the summed normals; swapping two
  // corners reverses it.
  if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void MeshData::AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex so that the origin is not included by accident.
  bounds = {vertices[0].position, vertices[0].position};
  for (const auto& v : vertices) bounds.Encapsulate(v.position);
}

}  // namespace engine
