#pragma once
// Leaves the scene with a fade: the screen goes to `color` over `duration` seconds of real
// time, then `scene` loads and the new scene fades in.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class SceneTransition : public Component {
  KESTREL_COMPONENT(SceneTransition)
 public:
  std::string scene;
  float duration = 0.5f;
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};

  /// Starts the fade; an empty scene name logs an engine error and does nothing.
  void PerformTransition();

  static void Describe(TypeBuilder<SceneTransition>& t);
};

}  // namespace engine
