#pragma once
// A whole run around the objects under test: controller, runner on a long ground, song
// player, and the "Canvas" with the pause component (content/prefabs/RunRig.json of the
// kit). Its objects are referenced as "rig/<id>": gc, song, hero, canvas, lose, continue.
#include "engine/audio/AudioSource.h"
#include "game/play/GameController.h"
#include "game/play/PauseButtonMenu.h"
#include "game/runner/HalfCheckpoint.h"
#include "game/runner/PlayerController.h"
#include "tests/game/GameTestHarness.h"

namespace game::test {

class RigTest : public GameTest {
 protected:
  RigTest() : GameTest(KitConfig()) {
    HalfCheckpoint::respawnTime = 0.0f;
    AdsAlwaysReady();
  }

  /// The run rig and `extra` objects (a JSON list, may be "[]"), as the scene "Level1".
  void BuildRig(std::string_view extra = "[]") {
    auto objects = nlohmann::json::parse(extra);
    const nlohmann::json rig = {{"prefab", "RunRig"}, {"id", "rig"}};
    objects.insert(objects.begin(), rig);
    Build(objects.dump(), "Level1");
  }

  // The rig's parts.
  GameController& gc() { return Get<GameController>("GameController"); }
  PlayerController& runner() { return Get<PlayerController>("herolevel1"); }
  PauseButtonMenu& pause() { return Get<PauseButtonMenu>("Canvas"); }
  engine::AudioSource& song() { return Get<engine::AudioSource>("SongPlayer"); }
  float RunnerZ() { return Pos("herolevel1").z; }
  /// Runs the start countdown until the runner runs.
  void RunUntilStarted() {
    ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 400));
  }
};

}  // namespace game::test
