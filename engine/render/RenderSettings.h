#pragma once
// The scene's look, read from the scene file's "settings":
//
//   "ambient":    [r, g, b]               soft light from everywhere
//   "sky":        {"top": [r, g, b], "bottom": [r, g, b]}   gradient behind everything
//   "clearColor": [r, g, b]               the background when there is no "sky"
//   "fog":        {"color": [r, g, b], "start": 20, "end": 80}   distances from the camera
//   "shadows":    {"distance": 35, "strength": 0.6} or false
//
// Colours take 3 or 4 numbers (alpha unused). Other keys belong to other systems.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct RenderSettings {
  glm::vec3 ambient{0.52f, 0.56f, 0.64f};
  bool hasSky = false;
  glm::vec3 skyTop{0.32f, 0.56f, 0.92f};
  glm::vec3 skyBottom{0.78f, 0.88f, 0.97f};
  glm::vec3 clearColor{0.45f, 0.62f, 0.85f};
  bool fog = false;
  glm::vec3 fogColor{0.78f, 0.88f, 0.97f};
  float fogStart = 30.0f;
  float fogEnd = 90.0f;
  bool shadows = true;
  float shadowDistance = 35.0f;
  float shadowStrength = 0.6f;

  /// Reads what is there and keeps defaults for the rest; each bad value adds a problem
  /// ("fog/end: expected a number") and keeps its default.
  static RenderSettings FromJson(const nlohmann::json& settings,
                                 std::vector<std::string>& problems);
};

}  // namespace engine
