#pragma once
// A curve drawn through keys: cubic Hermite between neighbouring keys, using each key's
// tangents; before the first key it holds the first value, after the last the last.
//
// In scene files a curve is a list of keys, [[time, value, inTangent, outTangent], ...];
// a key given as [time, value] gets a smooth tangent from its neighbours. "linear" and
// "easeInOut" stand for the usual 0..1 curves.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class AnimationCurve {
 public:
  /// How tangents are worked out for keys given without them.
  enum class Tangents { Smooth, Linear, Constant };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keyframes);

  /// The value at time `t`.
  float Evaluate(float t) const;
  /// Inserts a key in time order (a key at the same time is replaced); returns its index.
  size_t AddKey(const Keyframe& key);
  size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  /// Sets the tangents of the keys at `indices` (all keys when empty) from their neighbours.
  void SetTangents(Tangents mode, const std::vector<size_t>& indices = {});
  /// Time of the last key (0 without keys).
  float duration() const { return keys.empty() ? 0.0f : keys.back().time; }

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  /// Reads the scene form; an error text (empty on success).
  static std::string FromJson(const nlohmann::json& j, AnimationCurve& curve,
                              Tangents autoTangents = Tangents::Smooth);
  nlohmann::json ToJson() const;

  bool operator==(const AnimationCurve&) const = default;

  /// In time order.
  std::vector<Keyframe> keys;
};

template <>
struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
  static std::string Name() { return "curve"; }
  static nlohmann::json Write(const AnimationCurve& curve) { return curve.ToJson(); }
  static std::string Read(const nlohmann::json& j, AnimationCurve& curve, const RefResolver&) {
    return AnimationCurve::FromJson(j, curve);
  }
};

}  // namespace engine
