#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kShortestClip = 0.001f;

std::string At(const std::string& place, const std::string& problem) {
  return " at " + place + ": " + problem;
}

bool ReadTangents(const nlohmann::json& track, AnimationCurve::Tangents& mode) {
  if (!track.contains("interpolation")) return true;
  const auto& v = track["interpolation"];
  const std::string name = v.is_string() ? v.get<std::string>() : "";
  if (name == "smooth")
    mode = AnimationCurve::Tangents::Smooth;
  else if (name == "linear")
    mode = AnimationCurve::Tangents::Linear;
  else if (name == "constant")
    mode = AnimationCurve::Tangents::Constant;
  else
    return false;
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
  if (!(seconds > 0.0f)) return 0.0f;
  if (loop_) return std::fmod(seconds, length_);
  return std::min(seconds, length_);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const nlohmann::json& d, std::string name,
                                                          std::string& error) {
  if (!d.is_object() || !d.contains("tracks") || !d["tracks"].is_array()) {
    error = ": expected { \"loop\": ..., \"tracks\": [ ... ] }";
    return nullptr;
  }
  for (const auto& [key, value] : d.items())
    if (key != "length" && key != "loop" && key != "additive" && key != "tracks" &&
        key != "comment") {
      error = At("/" + key, "unknown key");
      return nullptr;
    }
  bool loop = false, additive = false;
  for (auto [key, flag] : {std::pair{"loop", &loop}, std::pair{"additive", &additive}}) {
    if (!d.contains(key)) continue;
    if (!d[key].is_boolean()) {
      error = At(std::string("/") + key, "expected true or false");
      return nullptr;
    }
    *flag = d[key].get<bool>();
  }
  std::vector<AnimationTrack> tracks;
  float lastKey = 0.0f;
  for (size_t i = 0; i < d["tracks"].size(); ++i) {
    const auto& t = d["tracks"][i];
    const std::string place = "/tracks/" + std::to_string(i);
    if (!t.is_object() || !t.contains("property") || !t["property"].is_string() ||
        !t.contains("keys") || !t["keys"].is_array()) {
      error = At(place, "expected { \"path\": ..., \"property\": ..., \"keys\": [ ... ] }");
      return nullptr;
    }
    for (const auto& [key, value] : t.items())
      if (key != "path" && key != "property" && key != "keys" && key != "interpolation") {
        error = At(place + "/" + key, "unknown key");
        return nullptr;
      }
    std::string path;
    if (t.contains("path")) {
      if (!t["path"].is_string()) {
        error = At(place + "/path", "expected a path of names such as \"Body/ArmL\"");
        return nullptr;
      }
      path = t["path"].get<std::string>();
    }
    AnimationCurve::Tangents mode = AnimationCurve::Tangents::Smooth;
    if (!ReadTangents(t, mode)) {
      error = At(place + "/interpolation", "expected \"smooth\", \"linear\" or \"constant\"");
      return nullptr;
    }
    const auto property = t["property"].get<std::string>();
    const auto& keys = t["keys"];
    std::vector<std::pair<AnimatedProperty, nlohmann::json>> curves;
    if (property == "localPosition" || property == "localEulerAngles" || property == "localScale") {
      // Vector keys [t, [x, y, z]] become three curves.
      for (int axis = 0; axis < 3; ++axis) {
        nlohmann::json component = nlohmann::json::array();
        for (size_t k = 0; k < keys.size(); ++k) {
          const auto& key = keys[k];
          if (!key.is_array() || key.size() != 2 || !key[1].is_array() || key[1].size() != 3) {
            error = At(place + "/keys/" + std::to_string(k), "expected [time, [x, y, z]]");
            return nullptr;
          }
          component.push_back({key[0], key[1][static_cast<size_t>(axis)]});
        }
        const std::string axisName = property + "." + "xyz"[axis];
        curves.emplace_back(*AnimationTrack::PropertyNamed(axisName), std::move(component));
      }
    } else if (auto single = AnimationTrack::PropertyNamed(property)) {
      nlohmann::json component = keys;
      if (*single == AnimatedProperty::Active) {
        // Visibility steps: true/false keys, never in between.
        mode = AnimationCurve::Tangents::Constant;
        for (auto& key : component)
          if (key.is_array() && key.size() == 2 && key[1].is_boolean())
            key[1] = key[1].get<bool>() ? 1.0 : 0.0;
      }
      curves.emplace_back(*single, std::move(component));
    } else {
      error = At(place + "/property",
                 "unknown property \"" + property +
                     "\" (localPosition, localEulerAngles, localScale, each also .x/.y/.z, or "
                     "active)");
      return nullptr;
    }
    for (auto& [prop, json] : curves) {
      AnimationTrack track;
      track.path = path;
      track.property = prop;
      const auto problem = AnimationCurve::FromJson(json, track.curve, mode);
      if (!problem.empty()) {
        error = At(place + "/keys", problem);
        return nullptr;
      }
      if (track.curve.keys.empty()) {
        error = At(place + "/keys", "a track needs at least one key");
        return nullptr;
      }
      lastKey = std::max(lastKey, track.curve.duration());
      tracks.push_back(std::move(track));
    }
  }
  float length = lastKey;
  if (d.contains("length")) {
    if (!d["length"].is_number() || !(d["length"].get<double>() > 0.0)) {
      error = At("/length", "expected seconds (more than 0)");
      return nullptr;
    }
    length = d["length"].get<float>();
  }
  return std::make_shared<const AnimationClip>(std::move(name), length, loop, std::move(tracks),
                                               additive);
}

}  // namespace engine
