#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

class Reader {
 public:
  explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

  void Colour(const nlohmann::json& j, const char* key, const std::string& where, glm::vec3& out) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
        std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); })) {
      for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(v[static_cast<size_t>(i)].get<float>(), 0.0f, 1.0f);
      return;
    }
    problems_.push_back(where + key + ": expected a colour of 3 or 4 numbers 0..1");
  }

  void Number(const nlohmann::json& j, const char* key, const std::string& where, float& out) {
    if (!j.contains(key)) return;
    if (j[key].is_number()) {
      out = j[key].get<float>();
      return;
    }
    problems_.push_back(where + key + ": expected a number");
  }

  bool Object(const nlohmann::json& j, const char* key, std::initializer_list<const char*> known) {
    const auto& v = j[key];
    if (!v.is_object()) {
      problems_.push_back(std::string(key) + ": expected an object");
      return false;
    }
    for (const auto& [name, value] : v.items())
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
        problems_.push_back(std::string(key) + "/" + name + ": not a " + key + " setting");
    return true;
  }

 private:
  std::vector<std::string>& problems_;
};

}  // namespace

RenderSettings RenderSettings::FromJson(const nlohmann::json& j,
                                        std::vector<std::string>& problems) {
  RenderSettings s;
  if (!j.is_object()) return s;
  Reader read(problems);
  read.Colour(j, "ambient", "", s.ambient);
  read.Colour(j, "clearColor", "", s.clearColor);
  if (j.contains("sky") && read.Object(j, "sky", {"top", "bottom"})) {
    s.hasSky = true;
    read.Colour(j["sky"], "top", "sky/", s.skyTop);
    s.skyBottom = s.skyTop;
    read.Colour(j["sky"], "bottom", "sky/", s.skyBottom);
  }
  if (j.contains("fog") && read.Object(j, "fog", {"color", "start", "end"})) {
    s.fog = true;
    s.fogColor = s.hasSky ? s.skyBottom : s.clearColor;
    read.Colour(j["fog"], "color", "fog/", s.fogColor);
    read.Number(j["fog"], "start", "fog/", s.fogStart);
    read.Number(j["fog"], "end", "fog/", s.fogEnd);
    if (s.fogStart < 0.0f) s.fogStart = 0.0f;
    if (s.fogEnd <= s.fogStart) {
      problems.push_back("fog: end must be beyond start");
      s.fogEnd = s.fogStart + 1.0f;
    }
  }
  if (j.contains("shadows")) {
    if (j["shadows"].is_boolean()) {
      s.shadows = j["shadows"].get<bool>();
    } else if (read.Object(j, "shadows", {"distance", "strength"})) {
      read.Number(j["shadows"], "distance", "shadows/", s.shadowDistance);
      read.Number(j["shadows"], "strength", "shadows/", s.shadowStrength);
      s.shadowDistance = std::max(s.shadowDistance, 1.0f);
      s.shadowStrength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
    }
  }
  return s;
}

}  // namespace engine
