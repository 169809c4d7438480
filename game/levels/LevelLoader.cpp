/*
 * Hands the given scene name straight to the runtime, unchecked.
 */
#include "game/levels/LevelLoader.h"

#include "engine/core/Runtime.h"

namespace game {

void LevelLoader::LoadLevel(const std::string& name) {
  runtime().LoadScene(name);
}

}  // namespace game
