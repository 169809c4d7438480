/*
 * Turns a JSON description into an immutable clip of scalar curves and maps elapsed seconds to a
 * time inside that clip. Parse checks the outer shape, then ReadTrack handles each track,
 * ReadCurves splits its keys into one or three scalar key lists, and AnimationCurve::FromJson
 * reads each list. Problems are reported through the content readers, and Parse looks at them once
 * at the end, so a clip is built only from a description without errors. The latest key time
 * gathered on the way serves as the default length.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentReader.h"
#include "engine/core/OutsideText.h"

namespace engine {
namespace {

// Keeps the length above zero, because LocalTime takes a remainder by it.
constexpr float kShortestClip = 0.001f;

constexpr const char* kVectorProperties[] = {"localPosition", "localEulerAngles", "localScale"};

bool IsVectorProperty(const std::string& property) {
  return std::find(std::begin(kVectorProperties), std::end(kVectorProperties), property) !=
         std::end(kVectorProperties);
}

/// The curves a track's keys make: three for a vector property, else one.
bool ReadCurves(const ContentReader& t, const std::string& property, AnimationCurve::Tangents& mode,
                std::vector<std::pair<AnimatedProperty, nlohmann::json>>& curves) {
  // Appends to `curves` and may change `mode`, so the caller must read `mode` only after this
  // returns.
  const ContentReader keys = t.Member("keys");
  if (IsVectorProperty(property)) {
    // Vector keys [t, [x, y, z]] become three curves.
    for (int axis = 0; axis < 3; ++axis) {
      nlohmann::json component = nlohmann::json::array();
      for (size_t k = 0; k < keys.json().size(); ++k) {
        const auto& key = keys.json()[k];
        // Vector keys have exactly two elements, so they cannot carry tangents of their own; those
        // come from the track's interpolation.
        if (!key.is_array() || key.size() != 2 || !key[1].is_array() || key[1].size() != 3)
          return keys.Item(k).Problem("expected [time, [x, y, z]]");
        // The key [0.3, [0, 1.1, 0]] adds [0.3, 0] to the x list, [0.3, 1.1] to y and [0.3, 0] to
        // z.
        component.push_back({key[0], key[1][static_cast<size_t>(axis)]});
      }
      const std::string axisName = property + "." + "xyz"[axis];
      // The result is dereferenced unchecked, so PropertyNamed has to know the .x, .y and .z form
      // of every name in kVectorProperties.
      curves.emplace_back(*AnimationTrack::PropertyNamed(axisName), std::move(component));
    }
    return true;
  }
  const auto single = AnimationTrack::PropertyNamed(property);
  if (!single)
    return t.Member("property")
        .Problem("unknown property " + OutsideText::Quote(property) +
                 " (localPosition, localEulerAngles, localScale, each also .x/.y/.z, or active)");
  nlohmann::json component = keys.json();
  if (*single == AnimatedProperty::Active) {
    // Visibility steps: true/false keys, never in between.
    mode = AnimationCurve::Tangents::Constant;
    // FromJson accepts numbers only, so booleans become 1 and 0 first. Keys of another shape pass
    // through unchanged and are judged there.
    for (auto& key : component)
      if (key.is_array() && key.size() == 2 && key[1].is_boolean())
        key[1] = key[1].get<bool>() ? 1.0 : 0.0;
  }
  curves.emplace_back(*single, std::move(component));
  return true;
}

// A vector property adds three tracks with the same path. Tracks added before a later curve fails
// stay in the list, which Parse drops along with the error.
bool ReadTrack(const ContentReader& t, std::vector<AnimationTrack>& tracks, float& lastKey) {
  const ContentReader property = t.Member("property");
  const ContentReader keys = t.Member("keys");
  // The types are checked first, since the code below takes `property` as a string and walks
  // `keys` as an array.
  if (!t.json().is_object() || !property.json().is_string() || !keys.json().is_array())
    return t.Problem("expected { \"path\": ..., \"property\": ..., \"keys\": [ ... ] }");
  std::string path;
  AnimationCurve::Tangents mode = AnimationCurve::Tangents::Smooth;
  if (!t.AllowedKeys({"path", "property", "keys", "interpolation"}) ||
      !t.Text("path", path, "expected a path of names such as \"Body/ArmL\"") ||
      !t.Choice("interpolation", mode,
                {{"smooth", AnimationCurve::Tangents::Smooth},
                 {"linear", AnimationCurve::Tangents::Linear},
                 {"constant", AnimationCurve::Tangents::Constant}},
                "expected \"smooth\", \"linear\" or \"constant\""))
    return false;
  std::vector<std::pair<AnimatedProperty, nlohmann::json>> curves;
  if (!ReadCurves(t, property.json().get<std::string>(), mode, curves)) return false;
  for (auto& [prop, json] : curves) {
    AnimationTrack track;
    track.path = path;
    track.property = prop;
    const auto problem = AnimationCurve::FromJson(json, track.curve, mode);
    if (!problem.empty()) return keys.Problem(problem);
    if (track.curve.keys.empty()) return keys.Problem("a track needs at least one key");
    // Runs across the tracks of the whole clip, not just this one.
    lastKey = std::max(lastKey, track.curve.duration());
    tracks.push_back(std::move(track));
  }
  return true;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop,
                             std::vector<AnimationTrack> tracks, bool additive)
    : name_(std::move(name)),
      length_(std::max(length, kShortestClip)),
      loop_(loop),
      additive_(additive),
      tracks_(std::move(tracks)) {}

float AnimationClip::LocalTime(float seconds) const {
  // The negated test sends NaN to the start, along with zero and negative times.
  if (!(seconds > 0.0f)) return 0.0f;
  // With a length of 0.6, 1.5 seconds gives 0.3 when looping and 0.6 when not. A looping clip at
  // exactly its length is back at 0.
  if (loop_) return std::fmod(seconds, length_);
  return std::min(seconds, length_);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const nlohmann::json& d, std::string name,
                                                          std::string& error) {
  const ContentReader clip(d);  // the caller puts the file in front
  bool loop = false, additive = false;
  std::vector<AnimationTrack> tracks;
  float lastKey = 0.0f;
  const ContentReader list = clip.Member("tracks");
  if (!clip.json().is_object() || !list.json().is_array())
    clip.Problem("expected { \"loop\": ..., \"tracks\": [ ... ] }");
  else if (clip.AllowedKeys({"length", "loop", "additive", "tracks", "comment"}) &&
           clip.Bool("loop", loop) && clip.Bool("additive", additive))
    list.ForEachItem([&](size_t, const ContentReader& t) { ReadTrack(t, tracks, lastKey); });
  // Must follow the track loop, which fills `lastKey`; this is the value that stands when no
  // length is given.
  float length = lastKey;
  clip.Number("length", length, ContentReader::Range::Above(0.0), "expected seconds (more than 0)");
  // The tracks' return values are ignored above, so this is the one place that decides between a
  // clip and an error.
  if (!clip.ok()) {
    error = clip.error();
    return nullptr;
  }
  return std::make_shared<const AnimationClip>(std::move(name), length, loop, std::move(tracks),
                                               additive);
}

}  // namespace engine
