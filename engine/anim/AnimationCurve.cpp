/*
 * Stores a scalar curve as keyframes and evaluates it with cubic Hermite segments, each shaped by
 * the outgoing tangent of its left key and the incoming tangent of its right key. Evaluate and
 * AddKey search by bisection, so `keys` must stay in time order; the constructor and FromJson
 * sort, and AddKey inserts in place. SetTangents derives slopes from neighbouring keys, so it has
 * to run after sorting. Steps are expressed through tangents too steep to be real slopes, which
 * survive a trip through ToJson and FromJson.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Infinite slopes (and the largest float, their written form) hold a value as a step.
bool Holds(float tangent) {
  // Written as a negation so that a NaN tangent holds as well.
  return !(std::abs(tangent) < std::numeric_limits<float>::max());
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
  // A stable sort keeps keys of equal time in the order given, which decides the value on each
  // side of a jump.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (!(t > keys.front().time)) return keys.front().value;  // NaN reads the first key too
  if (t >= keys.back().time) return keys.back().value;
  // The segment [a, b] with a.time <= t < b.time.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  // A step on either side holds the whole segment at the left value; the jump comes when t reaches
  // b.
  if (Holds(a.outTangent) || Holds(b.inTangent)) return a.value;
  // Tangents are in value per unit of time, hence the factor dt beside them below. From 0 to 1
  // with flat tangents, s = 0.25 gives h01 = 0.15625 and s = 0.5 gives 0.5.
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Returns the key's index. A key at exactly the same time is replaced, tangents included;
// otherwise later keys move up by one, so indices held by the caller may go stale.
size_t AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                   [](const Keyframe& k, float time) { return k.time < time; });
  if (at != keys.end() && at->time == key.time) {
    *at = key;
    return static_cast<size_t>(at - keys.begin());
  }
  return static_cast<size_t>(keys.insert(at, key) - keys.begin());
}

// An empty `indices` means all keys, so a caller with nothing to change must not call this.
// Indices past the end are ignored.
void AnimationCurve::SetTangents(Tangents mode, const std::vector<size_t>& indices) {
  const size_t n = keys.size();
  auto slope = [&](size_t i, size_t j) {
    const float dt = keys[j].time - keys[i].time;
    // Keys at the same time have no slope between them and count as flat.
    return dt > 0.0f ? (keys[j].value - keys[i].value) / dt : 0.0f;
  };
  std::vector<Keyframe> updated = keys;
  auto set = [&](size_t i) {
    if (i >= n) return;
    Keyframe& k = updated[i];
    switch (mode) {
      case Tangents::Constant:
        k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
        break;
      case Tangents::Linear:
        k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        k.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
        // The end keys have one neighbour, so the missing side copies the other. A lone key gets 0
        // on both sides.
        if (i == 0) k.inTangent = k.outTangent;
        if (i + 1 == n) k.outTangent = k.inTangent;
        break;
      case Tangents::Smooth:
        // Flat at the ends, the slope between the neighbours inside.
        k.inTangent = k.outTangent = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
        break;
    }
  };
  if (indices.empty())
    for (size_t i = 0; i < n; ++i) set(i);
  else
    for (size_t i : indices) set(i);
  keys = std::move(updated);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Tangents equal to the chord's slope reduce the Hermite segment to a straight line: from (0, 0)
  // to (2, 1) both are 0.5.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

// Returns an empty string on success, otherwise the problem; `curve` is assigned only on success.
std::string AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& curve,
                                     Tangents autoTangents) {
  if (j.is_string()) {
    const auto name = j.get<std::string>();
    if (name == "linear") {
      curve = Linear(0.0f, 0.0f, 1.0f, 1.0f);
      return {};
    }
    if (name == "easeInOut") {
      curve = EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
      return {};
    }
    return "expected a list of keys [[time, value, inTangent, outTangent], ...], \"linear\" or "
           "\"easeInOut\"";
  }
  if (!j.is_array()) return "expected a list of keys [[time, value, inTangent, outTangent], ...]";
  AnimationCurve read;
  std::vector<size_t> automatic;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    Keyframe key;
    bool given = true;
    auto number = [](const nlohmann::json& v, float& out) {
      if (!v.is_number()) return false;
      out = v.get<float>();
      // Infinity is refused here, which is why ToJson writes steps with the largest finite float.
      return std::isfinite(out);
    };
    bool ok = false;
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      ok = number(k[0], key.time) && number(k[1], key.value);
      if (k.size() == 4) ok = ok && number(k[2], key.inTangent) && number(k[3], key.outTangent);
      given = k.size() == 4;
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      ok = number(k["time"], key.time) && number(k["value"], key.value);
      // One tangent is enough to count as given; the other then keeps the Keyframe default instead
      // of being computed.
      given = k.contains("inTangent") || k.contains("outTangent");
      if (k.contains("inTangent")) ok = ok && number(k["inTangent"], key.inTangent);
      if (k.contains("outTangent")) ok = ok && number(k["outTangent"], key.outTangent);
    }
    if (!ok)
      return "key " + std::to_string(i) +
             ": expected [time, value] or [time, value, inTangent, outTangent] (numbers)";
    read.keys.push_back(key);
    if (!given) automatic.push_back(i);
  }
  // Keys are kept in time order; the automatic ones follow their keys there.
  std::vector<size_t> order(read.keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return read.keys[a].time < read.keys[b].time; });
  AnimationCurve sorted;
  std::vector<size_t> sortedAutomatic;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.keys.push_back(read.keys[order[i]]);
    if (std::find(automatic.begin(), automatic.end(), order[i]) != automatic.end())
      sortedAutomatic.push_back(i);
  }
  // Without this check an empty list would overwrite the tangents that were given.
  if (!sortedAutomatic.empty()) sorted.SetTangents(autoTangents, sortedAutomatic);
  curve = std::move(sorted);
  return {};
}

// Writes all four numbers for each key, so reading them back never recomputes a tangent.
nlohmann::json AnimationCurve::ToJson() const {
  nlohmann::json out = nlohmann::json::array();
  auto finite = [](float v) {
    // JSON has no infinity; a held step is written as a very steep slope.
    return std::isfinite(v) ? v : std::copysign(std::numeric_limits<float>::max(), v);
  };
  for (const auto& k : keys)
    out.push_back({k.time, k.value, finite(k.inTangent), finite(k.outTangent)});
  return out;
}

}  // namespace engine
