#pragma once
// Keyframed motion of an object and its parts: local position, Euler angles, scale and
// visibility of the object or of descendants found by path, looping or played once.
//
// content/animations/clips/<name>.json:
//   { "length": 0.6, "loop": true,
//     "tracks": [
//       { "path": "LegL", "property": "localEulerAngles.x", "keys": [[0, 35], [0.3, -35], [0.6,
//       35]] }, { "path": "Body", "property": "localPosition", "keys": [[0, [0, 1, 0]], [0.3,
//       [0, 1.1, 0]]] }, { "path": "Spark", "property": "active", "keys": [[0, true], [0.4, false]]
//       } ] }
// Keys are [time, value] (tangents from "interpolation": "smooth" (default), "linear" or
// "constant") or [time, value, inTangent, outTangent]; vector properties ("localPosition",
// "localEulerAngles", "localScale") take [time, [x, y, z]] keys. "length" defaults to the
// last key's time. With "additive": true the values are offsets from where each object
// stood before animation (a prop rises 2 units from wherever the scene put it).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationTrack.h"

namespace engine {

class AnimationClip {
 public:
  /// The clip, or nullptr with `error` set to " at <place>: problem".
  static std::shared_ptr<const AnimationClip> Parse(const nlohmann::json& description,
                                                    std::string name, std::string& error);

  const std::string& name() const { return name_; }
  /// Seconds; a clip is at least 1/1000 s long so that normalised time is defined.
  float length() const { return length_; }
  bool loop() const { return loop_; }
  /// Values are added to each property's unanimated value (visibility excepted).
  bool additive() const { return additive_; }
  const std::vector<AnimationTrack>& tracks() const { return tracks_; }

  /// The time within the clip for `seconds` since it started (wrapped or clamped).
  float LocalTime(float seconds) const;

  AnimationClip(std::string name, float length, bool loop, std::vector<AnimationTrack> tracks,
                bool additive = false);

 private:
  std::string name_;
  float length_ = 1.0f;
  bool loop_ = false;
  bool additive_ = false;
  std::vector<AnimationTrack> tracks_;
};

}  // namespace engine
