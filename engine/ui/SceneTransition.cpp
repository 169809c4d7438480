/*
 * Checks that a scene name is set, then hands it to UiSystem with the colour and duration; the
 * component keeps no fade state of its own.
 */
#include "engine/ui/SceneTransition.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void SceneTransition::Describe(TypeBuilder<SceneTransition>& t) {
  t.Field("scene", &SceneTransition::scene)
      .Field("duration", &SceneTransition::duration)
      .Field("color", &SceneTransition::color)
      .Method("PerformTransition", &SceneTransition::PerformTransition);
}

void SceneTransition::PerformTransition() {
  // Only an empty name is caught here, not an unknown one.
  if (scene.empty()) {
    Log::EngineError("SceneTransition on '" + name() + "': no scene set");
    return;
  }
  runtime().GetSystem<UiSystem>().FadeToScene(scene, color, duration);
}

}  // namespace engine
