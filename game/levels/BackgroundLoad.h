#pragma once
// A scene loaded in the background behind a loading view whose bar fills as it goes. The
// launcher and the win popup run the same routine with their own view and bar.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

namespace engine {
class Runtime;
}

namespace game {

class BackgroundLoad {
 public:
  /// The progress at which a load is prepared and waits only for activation.
  static constexpr float kPreparedProgress = 0.9f;

  /// The bar for a load's progress: full once prepared, 0..1.
  static float Bar(float progress);
  /// Shows the view, starts the load and sets the bar every frame until the load is done.
  /// A load that cannot start (unknown scene) or fails (a damaged scene file) ends the
  /// routine and hides the view again.
  static engine::Routine Run(engine::Runtime& runtime, engine::ObjectRef loadingScreen,
                             engine::Ref<engine::Slider> slider, std::string sceneName);
};

}  // namespace game
