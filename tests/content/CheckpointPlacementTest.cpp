// Each level's checkpoints stand where a continue from them puts the runner back on its song:
// played in the real level, the runner is put back exactly as far behind the song as its
// entry frame lay past the place its front first touched the checkpoint's volume, and never
// ahead of it; at 30, 60 and 120 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/services/Advertising.h"
#include "game/music/MusicStart.h"
#include "game/play/GameController.h"
#include "game/play/SavedKeys.h"
#include "game/runner/HalfCheckpoint.h"
#include "game/runner/PlayerController.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

constexpr float kSlowDt = 1.0f / 30.0f;  // for the waits, where the frame rate does not matter
// Song positions are whole samples and positions floats: well under a millisecond of song.
constexpr float kTolerance = 0.002f;

class CheckpointPlacementTest : public test::GameTest, public ::testing::WithParamInterface<int> {
 protected:
  CheckpointPlacementTest() {
    HalfCheckpoint::respawnTime = 0.0f;
    AdsAlwaysReady();
  }

  std::string level() const { return "Level" + std::to_string(GetParam()); }
  GameController& gc() { return *GameController::Instance; }
  PlayerController& runner() { return *gc().playerController; }
  engine::AudioSource& song() { return *gc().audioSource; }
  float RunnerZ() { return runner().transform().position().z; }
  /// Runner units per second of song.
  float PerSongSecond() { return runner().speed / song().pitch; }

  /// Steps at `dt` until `done` holds, for at most `seconds`.
  bool StepUntil(const std::function<bool()>& done, float seconds, float dt) {
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
      if (done()) return true;
      Step(1, dt);
    }
    return done();
  }

  /// The level from its countdown until its song plays; the tutorial's prompts seen before.
  void StartLevel() {
    SavedKeys::tutorial_trigger.Write(runtime.prefs(), 1);
    ASSERT_TRUE(runtime.LoadSceneImmediately(level())) << runtime.lastLoadError();
    Step(1, kSlowDt);
    ASSERT_TRUE(GameController::Instance && gc().playerController && gc().audioSource);
    ASSERT_TRUE(runner().GetComponent<engine::CharacterController>());
    ASSERT_TRUE(StepUntil([&] { return song().isPlaying(); }, 10.0f, kSlowDt));
  }

  /// How far (units) the runner stands behind where its song says it should, one frame after
  /// a continue from `checkpoint` that it approached at `dt`, its entry frame `past` the
  /// touch; also how far past the touch the entry frame turned out (`entryPast`).
  void ContinueFrom(HalfCheckpoint& checkpoint, float dt, float past, float& behind,
                    float& entryPast) {
    const auto* volume = checkpoint.GetComponent<engine::Collider>();
    ASSERT_TRUE(volume);
    const auto* body = runner().GetComponent<engine::CharacterController>();
    const float front = body->bounds().max.z - RunnerZ();
    const float touch = volume->bounds().min.z - front;
    const float step = runner().speed * dt;
    // A few frames short of the volume, in the middle lane.
    runner().desiredLane = 1;
    const float y = runner().transform().position().y;
    runner().transform().SetPosition({0.0f, y, touch - 4.0f * step + past});
    gc().currentCheckpoint = nullptr;
    float entryZ = RunnerZ();
    ASSERT_TRUE(StepUntil(
        [&] {
          if (gc().currentCheckpoint.get() == &checkpoint.object()) return true;
          entryZ = RunnerZ();  // where the physics step of the coming frame sees the runner
          return false;
        },
        1.0f, dt));
    const float entrySongTime = HalfCheckpoint::respawnTime;
    entryPast = entryZ - touch;

    Step(2, dt);
    runner().Crash();
    gc().ShowRewardedAd();
    std::string error;
    ASSERT_TRUE(engine::Advertising::Of(runtime).AnswerPending(true, error)) << error;
    ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 4.0f, kSlowDt));
    Step(1, dt);
    ASSERT_TRUE(song().isPlaying());
    const float ran = RunnerZ() - entryZ;
    const float sung = (song().time() - entrySongTime) * PerSongSecond();
    behind = sung - ran;

    // Put back clear of the volume: no second entry, which would take the held song's time.
    const int entries = CountLines("Music starts at");
    Step(10, dt);
    EXPECT_EQ(CountLines("Music starts at"), entries);
    EXPECT_EQ(HalfCheckpoint::respawnTime, entrySongTime);
    StepUntil([&] { return runner().isGrounded; }, 1.0f, kSlowDt);
  }
};

TEST_P(CheckpointPlacementTest, AContinueResumesOnTheBeatButForTheFrameTheEntryWasSeenIn) {
  StartLevel();
  if (HasFatalFailure()) return;
  const std::vector<HalfCheckpoint*> checkpoints = runtime.FindComponents<HalfCheckpoint>();
  ASSERT_EQ(checkpoints.size(), 2u);
  for (HalfCheckpoint* checkpoint : checkpoints) {
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
      const float step = runner().speed * dt;
      // Entry frames just past the touch, half a frame and most of a frame past it.
      for (float part : {0.05f, 0.5f, 0.95f}) {
        SCOPED_TRACE(checkpoint->name() + " at " + std::to_string(std::lround(1.0f / dt)) +
                     " frames a second, the entry " + std::to_string(part) + " of a frame late");
        float behind = 0.0f;
        float entryPast = 0.0f;
        ContinueFrom(*checkpoint, dt, part * step, behind, entryPast);
        if (HasFatalFailure()) return;
        ASSERT_NEAR(entryPast, part * step, kTolerance) << "the approach itself went wrong";
        EXPECT_NEAR(behind, entryPast, kTolerance)
            << "off by this many ms of song: " << (behind - entryPast) / PerSongSecond() * 1000.0f;
        EXPECT_LT(behind, step);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CheckpointPlacementTest, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game
