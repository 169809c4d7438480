#pragma once
// The shapes of the few resting colliders whose shapes are asked for again and again: the
// ground under a runner, the coins and obstacles beside it. A level holds far too many
// colliders to keep a shape each; these few are kept here, each with what it was made from.
#include <array>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace engine {

class ShapeMemo {
 public:
  /// What a collider's shape is made from besides its transform (centre, size...), compared
  /// bit for bit: a shape kept is handed out only for exactly the numbers it was made from.
  struct Inputs {
    std::array<float, 6> values{};
    bool SameAs(const Inputs& other) const {
      return std::memcmp(values.data(), other.values.data(), sizeof(values)) == 0;
    }
  };
  static Inputs Of(const glm::vec3& a, const glm::vec3& b) {
    return {{a.x, a.y, a.z, b.x, b.y, b.z}};
  }
  static Inputs Of(const glm::vec3& a, float b) { return {{a.x, a.y, a.z, b, 0.0f, 0.0f}}; }

  /// The shape kept for collider `id` made from `inputs` at transform `version`, or null.
  /// Inline for the entry found last: the ground under a runner is asked for every frame.
  const Shape* Find(int id, uint32_t version, const Inputs& inputs) {
    Entry& e = entries_[last_];
    if (e.id != id) return FindAmongAll(id, version, inputs);
    if (e.version != version || !e.inputs.SameAs(inputs)) return nullptr;
    e.used = ++clock_;
    return &e.shape;
  }
  /// Keeps a shape, in place of the one least recently asked for.
  void Keep(int id, uint32_t version, const Inputs& inputs, const Shape& shape);
  /// The collider left physics (its id may go to another).
  void Forget(int id);

 private:
  struct Entry {
    int id = -1;
    uint32_t version = 0;
    uint32_t used = 0;
    Inputs inputs;
    Shape shape;
  };
  const Shape* FindAmongAll(int id, uint32_t version, const Inputs& inputs);

  std::array<Entry, 8> entries_;
  uint32_t clock_ = 0;
  size_t last_ = 0;  ///< the entry found or kept last
};

}  // namespace engine
