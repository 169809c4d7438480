#pragma once
// The renderer's GLSL, without version lines (ShaderProgram adds them).
//
//   lit    instanced meshes: wrapped diffuse, hemisphere ambient, highlight, rim, shadows,
//          fog that melts into the sky behind the object
//   sky    a screen-filling triangle: gradient, haze at the horizon, the sun
//   depth  instanced meshes into the shadow map
#include <string>

namespace engine {

class BuiltinShaders {
 public:
  static const std::string& LitVertex();
  static const std::string& LitFragment();
  static const std::string& SkyVertex();
  static const std::string& SkyFragment();
  static const std::string& DepthVertex();
  static const std::string& DepthFragment();
};

}  // namespace engine
