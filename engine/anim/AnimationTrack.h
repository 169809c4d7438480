#pragma once
// One animated value of a clip: which object (a path below the animated object) and which
// of its properties, over time.
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/AnimationCurve.h"

namespace engine {

enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  EulerX,
  EulerY,
  EulerZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  Active,  ///< shown when the curve is at 0.5 or more
};

struct AnimationTrack {
  /// "" is the animated object itself; "Body/ArmL" a descendant.
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;

  /// "localPosition.x" and the like; nothing for an unknown name.
  static std::optional<AnimatedProperty> PropertyNamed(std::string_view name);
};

}  // namespace engine
