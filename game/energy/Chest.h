#pragma once
// A chest button with a countdown label: the button is enabled once a waiting time has
// passed since the chest was last opened; opening it stores the moment and disables the
// button until the time has passed again. Opening only restarts the timer.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Chest : public engine::Component {
  KESTREL_COMPONENT(Chest)
 public:
  /// Seconds left until the chest is ready, as last computed (zero or less when ready);
  /// the label update leaves the part below one hour in it.
  float secondsLeft = 0.0f;
  /// Shows "Ready" or the time left as "00h 09m 50s".
  engine::Ref<engine::Text> chestTimer;
  /// The waiting time, milliseconds.
  float msToWait = 0.0f;
  engine::Ref<engine::Button> chestButon;

  /// Opens the chest: stores the moment and disables the button.
  void ChestClick();
  /// Sets the waiting time to 10 minutes.
  void MsToWait();

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<Chest>& t);

 private:
  bool IsChestReady();
  /// Milliseconds since the last opening; a clock set back wraps to a huge number.
  uint64_t ElapsedMilliseconds() const;
  void ComputeSecondsLeft(uint64_t elapsed);
  void UpdateLabel();
  bool Interactable() const;
  void SetInteractable(bool interactable);

  /// Local wall-clock ticks of the last opening; 0 before any.
  uint64_t lastChestOpen = 0;
  /// Stands in for the button's state when the scene gave none.
  bool readyWithoutButton_ = false;
};

}  // namespace game
