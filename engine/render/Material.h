#pragma once
// How a mesh renderer's surface looks: a tint, a generated texture and where it sits, glow.
//
// Game code scrolls a texture by moving mainTextureOffset a little every frame; the change
// is drawn that frame and costs nothing extra (it travels with the instance).
#include <glm/glm.hpp>
#include <string>

namespace engine {

struct Material {
  /// Multiplies the texture; alpha below 1 draws see-through, after the solid objects.
  glm::vec4 color{1.0f};
  /// Name of a generated texture (TextureFactory::Names()); empty for a plain colour.
  std::string mainTexture;
  /// Texture coordinates are uv * mainTextureScale + mainTextureOffset (the texture repeats).
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  /// 0 = fully lit, 1 = shows its colour as it is (signs, notes, glowing things).
  float emission = 0.0f;
  /// Strength of the light's highlight, 0..1.
  float specular = 0.3f;
};

}  // namespace engine
