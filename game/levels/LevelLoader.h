#pragma once
// A button's way to another scene at once, with no loading screen.
#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelLoader : public engine::Component {
  KESTREL_COMPONENT(LevelLoader)
 public:
  /// Replaces the current scene with the named one at the end of this frame.
  void LoadLevel(const std::string& name);

  static void Describe(engine::TypeBuilder<LevelLoader>& t) {
    t.Method("LoadLevel", &LevelLoader::LoadLevel);
  }
};

}  // namespace game
