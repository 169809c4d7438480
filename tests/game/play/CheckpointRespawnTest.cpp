// A fallen runner continuing from a checkpoint after a rewarded advertisement.
#include <string>

#include "engine/core/TextFormat.h"
#include "engine/services/Advertising.h"
#include "engine/ui/RichText.h"
#include "game/runner/Coin.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::kDt;
using test::RigTest;

class CheckpointRespawnTest : public RigTest {
 protected:
  /// The rig with a half-way checkpoint at z = 10, a seventy-percent one at z = 20, an
  /// obstacle in the middle lane at `obstacleZ`, and coins at z = 5 and z = 40.
  void BuildTrack(float obstacleZ) {
    BuildRig(R"([
      {"name": "Test Halfway", "position": [0, 1, 10], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 1]},
        {"type": "HalfCheckpoint"}]},
      {"name": "Test 70Percent", "position": [0, 1, 20], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 1]},
        {"type": "HalfCheckpoint"}]},
      {"name": "Block", "tag": "Obstacle", "position": [0, 1, )" +
             std::to_string(obstacleZ) + R"(], "components": [{"type": "BoxCollider"}]},
      {"name": "CoinA", "position": [0, 1, 5], "components": [
        {"type": "SphereCollider", "isTrigger": true},
        {"type": "Coin", "player": {"ref": "rig/hero"}}]},
      {"name": "CoinB", "position": [0, 1, 40], "components": [
        {"type": "SphereCollider", "isTrigger": true},
        {"type": "Coin", "player": {"ref": "rig/hero"}}]}
    ])");
    Step();
  }
  /// Runs with the song playing from the start until the runner has crashed.
  void RunUntilDead() {
    RunUntilStarted();
    song().Play();
    ASSERT_TRUE(StepUntil([&] { return gc().IsDead; }, 1200));
    Step();
  }
  /// Continue on the lose panel; the advertisement is watched to its end.
  void Continue() {
    Obj("Block").transform().SetPosition({6.0f, 1.0f, -20.0f});  // not in the way twice
    gc().ShowRewardedAd();
    std::string error;
    ASSERT_TRUE(engine::Advertising::Of(runtime).AnswerPending(true, error)) << error;
    Step();
  }
  int SongTimeLines() {
    int lines = 0;
    for (const auto& line : log.GameLines()) lines += line.rfind("Song Time", 0) == 0 ? 1 : 0;
    return lines;
  }
  /// The number logged after "Song Time".
  std::string SongTimeLine() {
    for (const auto& line : log.GameLines())
      if (line.rfind("Song Time", 0) == 0) return line.substr(9);
    return "";
  }
};

TEST_F(CheckpointRespawnTest, ContinuesTwoUnitsPastTheCheckpointThreeSecondsOfGameTimeLater) {
  BuildTrack(15.0f);  // past the half-way checkpoint only
  RunUntilDead();
  ASSERT_EQ(gc().currentCheckpoint.get(), &Obj("Test Halfway"));
  const float checkpointSongTime = HalfCheckpoint::respawnTime;
  EXPECT_TRUE(Obj("Continue").activeSelf());
  Continue();
  const double completedAt = runtime.time().time;
  EXPECT_EQ(gc().checkpointSituation, 1);
  const glm::vec3 at = Obj("herolevel1").transform().position();
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.81f, 1e-4f);
  EXPECT_NEAR(at.z, 12.0f, 1e-4f);

  // Held time in between does not count.
  StepSeconds(1.0f);
  runtime.SetTimeScale(0.0f);
  Step(90);
  runtime.SetTimeScale(1.0f);
  EXPECT_FALSE(runner().isRunning);
  EXPECT_FALSE(song().isPlaying());
  ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 400));
  EXPECT_NEAR(runtime.time().time - completedAt, 3.0, 1.5 / 60.0);

  EXPECT_TRUE(song().isPlaying());
  const std::string logged = SongTimeLine();  // read back right after the move
  ASSERT_FALSE(logged.empty());
  EXPECT_NEAR(std::stof(logged), checkpointSongTime + 0.4f, 1.0f / 8000.0f);
  // The runner set off in this frame's deferred step moves from the next frame on, and
  // the song waits for it; from then on both go on together.
  EXPECT_NEAR(song().time(), checkpointSongTime + 0.4f, 2.0f / 8000.0f);
  const float z = RunnerZ();
  Step(30);
  EXPECT_NEAR(song().time() - (checkpointSongTime + 0.4f), (RunnerZ() - z) / runner().speed, 1e-3);
}

TEST_F(CheckpointRespawnTest, TheSituationReadIsTheOneOfTheCheckpointTheRunnerIsPlacedAt) {
  BuildTrack(30.0f);  // past both checkpoints
  RunUntilDead();
  ASSERT_EQ(gc().currentCheckpoint.get(), &Obj("Test 70Percent"));
  EXPECT_EQ(runtime.prefs().GetInt("Test Halfway", 0), 1);
  EXPECT_EQ(runtime.prefs().GetInt("Test 70Percent", 0), 2);
  Continue();
  EXPECT_EQ(gc().checkpointSituation, 2);
  EXPECT_TRUE(gc().seventypercent);
  EXPECT_FALSE(gc().fiftypercent);
  EXPECT_EQ(gc().halfCheckpointRef.get(), &Obj("Test 70Percent"));
  const glm::vec3 at = Obj("herolevel1").transform().position();
  EXPECT_NEAR(at.y, 0.3f, 1e-4f);
  EXPECT_NEAR(at.z, 22.0f, 1e-4f);
}

TEST_F(CheckpointRespawnTest, CoinsAfterAContinueCountOn) {
  BuildTrack(30.0f);
  RunUntilDead();
  EXPECT_EQ(gc().coinScore, 1);
  Continue();
  ASSERT_TRUE(StepUntil([&] { return RunnerZ() > 42.0f; }, 900));
  EXPECT_EQ(gc().coinScore, 2);
  EXPECT_EQ(runtime.prefs().GetInt("Coin1", 0), 2);
}

TEST_F(CheckpointRespawnTest, TheRunGoesOnFromTheRespawnCountdownAlone) {
  BuildTrack(15.0f);
  RunUntilDead();
  Continue();
  EXPECT_TRUE(gc().rewardedRespawn);
  EXPECT_TRUE(Obj("ResumeCountdown").activeSelf());
  ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 400));
  const float z = RunnerZ();
  StepSeconds(1.0f);
  EXPECT_NEAR(RunnerZ(), z + 5.0f, 0.2f);
}

TEST_F(CheckpointRespawnTest, LosingFocusRightAfterTheRespawnDoesNotPause) {
  BuildTrack(15.0f);
  RunUntilDead();
  Continue();
  ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 400));
  log.Clear();
  Focus(true);
  Step();
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{"Lost Focus"});
  EXPECT_FALSE(pause().GameIsPaused);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
}

TEST_F(CheckpointRespawnTest, APauseInTheRespawnCountdownHoldsTheRespawnUntilGo) {
  BuildTrack(15.0f);
  RunUntilDead();
  const float checkpointSongTime = HalfCheckpoint::respawnTime;
  Continue();
  StepSeconds(1.0f);
  pause().Paused();
  Step(30);
  pause().Resumed();
  // Longer than what was left of the respawn's three seconds: nothing starts before "GO".
  ASSERT_TRUE(StepUntil(
      [&] { return Get<engine::RichText>("ResumeCountdown").text == "GO" || runner().isRunning; }));
  EXPECT_EQ(Get<engine::RichText>("ResumeCountdown").text, "GO");
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(song().isPlaying());
  ASSERT_FALSE(SongTimeLine().empty());
  EXPECT_NEAR(std::stof(SongTimeLine()), checkpointSongTime + 0.4f, 1.0f / 8000.0f);
  StepSeconds(3.0f);  // and nothing of the old schedule runs later
  EXPECT_EQ(SongTimeLines(), 1);
}

TEST_F(CheckpointRespawnTest, AResumeCancelsOnlyTheRespawnsOwnDeferredCalls) {
  BuildTrack(15.0f);
  RunUntilDead();
  Continue();
  gc().Invoke("ShowRewardedRefillEnergy", 6.0f);  // a deferred call of another kind
  StepSeconds(1.0f);
  pause().Paused();
  pause().Resumed();
  ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 400));
  EXPECT_EQ(SongTimeLines(), 1);
  EXPECT_FALSE(engine::Advertising::Of(runtime).HasPending());
  StepSeconds(3.0f);
  EXPECT_TRUE(engine::Advertising::Of(runtime).HasPending());  // it still came
  EXPECT_EQ(SongTimeLines(), 1);
  EXPECT_TRUE(runner().isRunning);
}

}  // namespace
}  // namespace game
