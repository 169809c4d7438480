#pragma once
// The quit control of the menu's "leave the game?" question: saves and ends the game.
#include "engine/core/Component.h"

namespace game {

class GameQuit : public engine::Component {
  KESTREL_COMPONENT(GameQuit)
 public:
  /// Writes the preferences and asks the driver to stop after this frame.
  void Quit();

  static void Describe(engine::TypeBuilder<GameQuit>& t) { t.Method("Quit", &GameQuit::Quit); }
};

}  // namespace game
