#pragma once
// Which sides of a character controller touched something during a move.
#include <cstdint>

namespace engine {

enum class CollisionFlags : uint32_t {
  None = 0,
  Sides = 1u << 0,  ///< a wall or an obstacle
  Above = 1u << 1,  ///< a ceiling
  Below = 1u << 2,  ///< the ground
};

constexpr CollisionFlags operator|(CollisionFlags x, CollisionFlags y) {
  return CollisionFlags(uint32_t(x) | uint32_t(y));
}
constexpr CollisionFlags operator&(CollisionFlags x, CollisionFlags y) {
  return CollisionFlags(uint32_t(x) & uint32_t(y));
}
constexpr CollisionFlags& operator|=(CollisionFlags& x, CollisionFlags y) {
  return x = x | y;
}
/// True when `flags` has any of the bits of `which`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags which) {
  return (uint32_t(flags) & uint32_t(which)) != 0;
}

}  // namespace engine
