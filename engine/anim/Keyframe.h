#pragma once
// One key of an animation curve: a value at a time, with the slopes on either side.

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  /// Slope (value per second) arriving at the key; infinite holds the previous value.
  float inTangent = 0.0f;
  /// Slope leaving the key; infinite holds this value until the next key.
  float outTangent = 0.0f;

  bool operator==(const Keyframe&) const = default;
};

}  // namespace engine
