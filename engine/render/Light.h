#pragma once
// A directional light, like the sun: it shines along its object's forward axis.
//
// Scene fields: "color" (vec4, alpha unused), "intensity", "shadows" (the first light on
// casts the scene's shadows). With no light on, a scene gets a soft default sun.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class RenderRegistry;

class Light : public Component {
  KESTREL_COMPONENT(Light)
 public:
  glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;

  /// The way the light travels (world, unit length).
  glm::vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

  static void Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows);
  }

 private:
  friend class RenderRegistry;
  RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
