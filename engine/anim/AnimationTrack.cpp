/*
 * Maps a property name to its AnimatedProperty by an exact, case-sensitive search through a fixed
 * table.
 */
#include "engine/anim/AnimationTrack.h"

#include <array>
#include <utility>

namespace engine {

std::optional<AnimatedProperty> AnimationTrack::PropertyNamed(std::string_view name) {
  using enum AnimatedProperty;
  // Keep the size equal to the number of rows: an extra row fails to compile, but a missing one
  // leaves an empty name that maps to PositionX.
  static constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 10> kNames{{
      {"localPosition.x", PositionX},
      {"localPosition.y", PositionY},
      {"localPosition.z", PositionZ},
      {"localEulerAngles.x", EulerX},
      {"localEulerAngles.y", EulerY},
      {"localEulerAngles.z", EulerZ},
      {"localScale.x", ScaleX},
      {"localScale.y", ScaleY},
      {"localScale.z", ScaleZ},
      {"active", Active},
  }};
  for (const auto& [text, property] : kNames)
    if (text == name) return property;
  return std::nullopt;
}

}  // namespace engine
