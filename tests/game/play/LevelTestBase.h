#pragma once
// The fixture level (tests/fixtures/game/content) loaded by name, with its parts at hand.
#include "engine/services/Advertising.h"
#include "game/play/GameController.h"
#include "game/play/PauseButtonMenu.h"
#include "game/runner/PlayerController.h"
#include "tests/game/GameTestHarness.h"

namespace game::test {

class LevelTest : public GameTest {
 protected:
  LevelTest() : GameTest(FixtureConfig()) {}

  /// Loads the level now, with the advertising network answering as `fill` says.
  void Load(const std::string& scene, engine::AdFill fill = engine::AdFill::AlwaysReady) {
    engine::AdvertisingConfig ads;
    ads.fill = fill;
    engine::Advertising::Of(runtime).Configure(ads);
    ASSERT_TRUE(runtime.LoadSceneImmediately(scene)) << runtime.lastLoadError();
  }
  /// Runs frames until the runner has been started by the countdown.
  void RunUntilStarted() {
    for (int i = 0; i < 400 && !runner().isRunning; ++i) Step(1);
    ASSERT_TRUE(runner().isRunning);
  }

  GameController& gc() { return Get<GameController>("GameController"); }
  PlayerController& runner() { return Get<PlayerController>("herolevel1"); }
  PauseButtonMenu& pause() { return Get<PauseButtonMenu>("Canvas"); }
  engine::Advertising& ads() { return engine::Advertising::Of(runtime); }
  engine::Preferences& prefs() { return runtime.prefs(); }

  /// Answers the advertisement on screen; its event arrives with the next frame.
  void AnswerAd(bool completed) {
    std::string error;
    ASSERT_TRUE(ads().AnswerPending(completed, error)) << error;
    Step(1);
  }
  /// A marker that a scene load removes.
  void MarkScene() { runtime.CreateObject("SceneMarker"); }
  bool SceneReloaded() { return runtime.FindIncludingHidden("SceneMarker") == nullptr; }
};

}  // namespace game::test
