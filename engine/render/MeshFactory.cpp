/*
 * Generates the built-in shapes by name, centred on the origin. Build picks a segment count from
 * the detail level, runs the matching generator and then computes the bounds. Round shapes other
 * than the torus are made by sweeping a profile around y with Revolve, and Cap closes flat ends.
 * Generators may list corners in either direction, because MeshData::AddTriangle winds each
 * triangle to agree with its vertex normals, so those normals must point outward.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr int kSegments = 32;  // around an axis at full detail: round enough close up

// Each face gets four vertices of its own, 24 in all, because corners shared between faces could
// not hold three different flat normals.
MeshData Box() {
  MeshData m;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      glm::vec3 n(0.0f);
      n[axis] = static_cast<float>(sign);
      // The next two axes in cyclic order span the face: for axis 1 (y) they are z and x.
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      glm::vec3 u(0.0f), v(0.0f);
      u[ua] = 0.5f;
      v[va] = 0.5f;
      const glm::vec3 c = n * 0.5f;
      const auto a = m.AddVertex(c - u - v, n, {0, 0});
      const auto b = m.AddVertex(c + u - v, n, {1, 0});
      const auto d = m.AddVertex(c + u + v, n, {1, 1});
      const auto e = m.AddVertex(c - u + v, n, {0, 1});
      m.AddQuad(a, b, d, e);
    }
  }
  return m;
}

// A surface of revolution around y: `profile` gives (radius, y, normal radius, normal y)
// at t in 0..1 from bottom to top.
template <typename Profile>
void Revolve(MeshData& m, int segments, int rings, float vFrom, float vTo, Profile profile) {
  // Vertices may already be present from an earlier strip, so this strip's indices start from
  // here.
  const auto first = static_cast<uint16_t>(m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    glm::vec4 p = profile(t);
    if (std::abs(p.x) < 1e-5f) p.x = 0.0f;  // a pole: one point, so its slivers are skipped
    // Runs one step past the last segment: the seam column is repeated so that u can reach 1 there
    // instead of jumping back to 0.
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
      const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
      const glm::vec3 pos = dir * p.x + glm::vec3(0, p.y, 0);
      glm::vec3 n = dir * p.z + glm::vec3(0, p.w, 0);
      // A zero normal cannot be normalised, so it falls back to straight up or down.
      n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, p.w >= 0 ? 1 : -1, 0);
      m.AddVertex(pos, n, {static_cast<float>(s) / segments, vFrom + (vTo - vFrom) * t});
    }
  }
  const int stride = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // The corners a and b lie on the lower ring, d and c above them. With 32 segments the stride
      // is 33, so quad (r 1, s 2) starts at first + 35.
      const auto a = static_cast<uint16_t>(first + r * stride + s);
      const auto b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + stride + 1);
      const auto d = static_cast<uint16_t>(a + stride);
      // Skip the slivers at a closed pole.
      if (m.vertices[a].position == m.vertices[b].position)
        m.AddTriangle(a, c, d);
      else if (m.vertices[c].position == m.vertices[d].position)
        m.AddTriangle(a, b, c);
      else
        m.AddQuad(a, b, c, d);
    }
}

// A flat disc as a fan around a centre vertex. It has its own rim vertices, since the side's rim
// normals point outward while these point along y; facing is 1 for up and -1 for down.
void Cap(MeshData& m, int segments, float y, float radius, float facing) {
  const glm::vec3 n(0, facing, 0);
  const auto centre = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
  const auto first = static_cast<uint16_t>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
    m.AddVertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int s = 0; s < segments; ++s)
    m.AddTriangle(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
}

// Half as many rings as segments keeps the angular steps equal, as latitude spans only half a
// turn: 32 segments give 16 rings and 33 * 17 = 561 vertices.
MeshData Sphere(int segments) {
  MeshData m;
  Revolve(m, segments, segments / 2, 0.0f, 1.0f, [](float t) {
    // Latitude runs from -90 degrees at t = 0 to 90 at t = 1, and its cosine and sine serve as
    // both the scaled position and the unit normal.
    const float phi = glm::pi<float>() * (t - 0.5f);
    return glm::vec4(0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
  });
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  Revolve(m, segments, 1, 0.0f, 1.0f,
          [](float t) { return glm::vec4(0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f); });
  Cap(m, segments, 1.0f, 0.5f, 1.0f);
  Cap(m, segments, -1.0f, 0.5f, -1.0f);
  return m;
}

// Spans y from -1 to 1 with radius 0.5. The three strips repeat the rings where they meet, but
// position, normal and v agree there, so the joins stay smooth.
MeshData Capsule(int segments) {
  MeshData m;
  // Bottom half sphere, straight side, top half sphere: one strip, texture v running up.
  const int rings = segments / 4;
  Revolve(m, segments, rings, 0.0f, 0.25f, [](float t) {
    const float phi = glm::half_pi<float>() * (t - 1.0f);
    return glm::vec4(0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi),
                     std::sin(phi));
  });
  Revolve(m, segments, 1, 0.25f, 0.75f,
          [](float t) { return glm::vec4(0.5f, -0.5f + t, 1.0f, 0.0f); });
  Revolve(m, segments, rings, 0.75f, 1.0f, [](float t) {
    const float phi = glm::half_pi<float>() * t;
    return glm::vec4(0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi),
                     std::sin(phi));
  });
  return m;
}

MeshData Cone(int segments) {
  MeshData m;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const glm::vec2 slope = glm::normalize(glm::vec2(1.0f, 0.5f));
  // The radius shrinks to 0 at the tip, where Revolve emits one triangle per segment. The tip
  // vertices share a position but keep separate normals, one per direction.
  Revolve(m, segments, 1, 0.0f, 1.0f,
          [slope](float t) { return glm::vec4(0.5f * (1.0f - t), -0.5f + t, slope.x, slope.y); });
  Cap(m, segments, -0.5f, 0.5f, -1.0f);
  return m;
}

// The tube's centre circles y at 0.4 with tube radius 0.1, so the ring reaches from 0.3 to 0.5.
// Both loops repeat their first vertex at the end, so the texture can wrap.
MeshData Torus(int segments) {
  MeshData m;
  const int tube = segments / 2;
  constexpr float kRing = 0.4f, kRadius = 0.1f;
  for (int i = 0; i <= segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
    const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
    for (int j = 0; j <= tube; ++j) {
      const float b = glm::two_pi<float>() * static_cast<float>(j) / tube;
      const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
      m.AddVertex(dir * kRing + n * kRadius, n,
                  {static_cast<float>(i) / segments, static_cast<float>(j) / tube});
    }
  }
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < tube; ++j) {
      // Each step around the ring holds tube + 1 vertices, so a + tube + 1 is the same tube
      // position one step further on.
      const auto a = static_cast<uint16_t>(i * (tube + 1) + j);
      m.AddQuad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + tube + 2),
                static_cast<uint16_t>(a + tube + 1));
    }
  return m;
}

// A flat 10 by 10 square at y = 0, facing up, with 11 * 11 vertices; the texture spans it once.
MeshData Plane() {
  MeshData m;
  constexpr int kCells = 10;  // a few rows so per-vertex values never stretch too far
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      const float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
      m.AddVertex({-5.0f + 10.0f * u, 0.0f, -5.0f + 10.0f * v}, {0, 1, 0}, {u, v});
    }
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      const auto a = static_cast<uint16_t>(z * (kCells + 1) + x);
      m.AddQuad(a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + kCells + 2),
                static_cast<uint16_t>(a + kCells + 1));
    }
  return m;
}

// Faces -z, so a camera looking along +z sees its front.
MeshData Quad() {
  MeshData m;
  const glm::vec3 n(0, 0, -1);
  const auto a = m.AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
  const auto b = m.AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
  const auto c = m.AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
  const auto d = m.AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
  m.AddQuad(a, b, c, d);
  return m;
}

}  // namespace

const std::vector<std::string>& MeshFactory::Names() {
  static const std::vector<std::string> names = {"box",  "sphere", "cylinder", "capsule",
                                                 "cone", "torus",  "plane",    "quad"};
  return names;
}

// Each level halves the segments: 32 at level 0, 16 at level 1. Out-of-range levels are clamped.
// Box, plane and quad ignore the level, which MeshLibrary::Detail notices by the equal index count
// and then reuses the full mesh. An unknown name gives nullopt.
std::optional<MeshData> MeshFactory::Build(std::string_view name, int detail) {
  const int segments = kSegments >> std::clamp(detail, 0, kCoarsest);
  MeshData m;
  if (name == "box")
    m = Box();
  else if (name == "sphere")
    m = Sphere(segments);
  else if (name == "cylinder")
    m = Cylinder(segments);
  else if (name == "capsule")
    m = Capsule(segments);
  else if (name == "cone")
    m = Cone(segments);
  else if (name == "torus")
    m = Torus(segments);
  else if (name == "plane")
    m = Plane();
  else if (name == "quad")
    m = Quad();
  else
    return std::nullopt;
  // Needed before returning, because MeshLibrary::Find takes the bounding sphere's centre from
  // these bounds.
  m.ComputeBounds();
  return m;
}

}  // namespace engine
