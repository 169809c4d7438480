/*
 * Carries a coin from approach to pickup. Each frame ProximityRise handles its height, and a touch
 * by a runner turns the runner's name into a level, raises the score held by the game controller
 * and saves it if it beats that level's tally. The score lives in the controller because the coin
 * is destroyed on pickup.
 */
#include "game/runner/Coin.h"
#include "game/runner/ProximityRise.h"

#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RichText.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {

void Coin::OnStart() {
  ObjectSwitch::Hide(PickupEffect);
  audioSource = GetComponent<engine::AudioSource>();
  engine::Object* controller = runtime().FindWithTag("GameController");
  gameController = controller ? controller->GetComponent<GameController>() : nullptr;
}

void Coin::OnUpdate() {
  ProximityRise::Step(transform(), player.get(), dist, kCollectHeight);
}

void Coin::OnTriggerEnter(engine::Collider& other) {
  // The runner's name tells the level: "herolevel3" collects for "Coin3".
  const std::string& toucher = other.object().name();
  int level = 0;
  for (int n = 1; n <= SavedKeys::kLevelCount && level == 0; ++n)
    if (toucher == "herolevel" + std::to_string(n)) level = n;
  // Leaves the coin in place for other objects, and also when no controller was found at start.
  if (level == 0 || !gameController) return;

  auto& prefs = runtime().prefs();
  const auto tally = SavedKeys::Coin(level);
  int& field = LevelField(level);
  field = tally.Read(prefs);
  GameController& controller = *gameController;
  controller.coinScore += 1;
  if (controller.coinScoreText)
    controller.coinScoreText->text = engine::TextFormat::Int(controller.coinScore);
  // The tally is a best, not a total: with 7 saved, a score going from 5 to 6 writes nothing, and
  // the eighth coin writes 8.
  if (controller.coinScore > field) tally.Write(prefs, controller.coinScore);

  runtime().Destroy(object());  // at the end of the frame
  ObjectSwitch::Show(PickupEffect);
  if (pickup_Effect) pickup_Effect->Play("New State", -1, 0.0f);
}

int& Coin::LevelField(int level) {
  int* fields[] = {&Coin1, &Coin2, &Coin3, &Coin4, &Coin5, &Coin6, &Coin7, &Coin8, &Coin9};
  // Levels count from 1 and the array from 0; the caller has already ruled out level 0.
  return *fields[level - 1];
}

}  // namespace game
