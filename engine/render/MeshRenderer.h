#pragma once
// Draws a generated mesh with a material at its object's place.
//
// Scene fields: "mesh" (box, sphere, cylinder, capsule, cone, torus, plane, quad), "color"
// (vec4), "texture" (a generated texture name), "textureOffset", "textureScale" (vec2),
// "emission", "specular" (0..1) and "castShadows".
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"

namespace engine {

class DrawList;
class RenderRegistry;

class MeshRenderer : public Component {
  KESTREL_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";
  bool castShadows = true;

  Material& material() { return material_; }
  const Material& material() const { return material_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

  static void Describe(TypeBuilder<MeshRenderer>& t);

 private:
  friend class DrawList;
  friend class RenderRegistry;

  /// What the draw list worked out last time, redone only when its inputs change.
  struct Cache {
    const DrawList* owner = nullptr;
    bool valid = false;
    uint64_t transformVersion = 0;
    std::string meshName;
    std::string textureName;
    int meshId = -1;
    int textureId = -1;
    glm::mat4 model{1.0f};
    glm::vec3 centre{0.0f};  // world bounding sphere
    float radius = 0.0f;
  };

  Material material_;
  Cache cache_;
  RenderRegistry* registry_ = nullptr;  // set while listed
  size_t registryIndex_ = 0;
};

}  // namespace engine
