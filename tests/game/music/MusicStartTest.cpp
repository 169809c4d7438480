/*
 * Places a trigger box with a song starter on the runner's path and checks that the pitch is set
 * at start but the song waits for the runner. SetUp builds the rig and runs the first frame, so
 * each test begins with the pitch in place.
 */
#include "game/music/MusicStart.h"

#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

class MusicStartTest : public RigTest {
 protected:
  void SetUp() override {
    BuildRig(R"([
      {"name": "SongStart", "position": [0, 1, 5], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]},
        {"type": "MusicStart", "songSpeed": 1.25, "gameController": {"ref": "rig/gc"}}]},
      {"name": "crate", "position": [6, 1, 0], "components": [{"type": "BoxCollider"}]}
    ])");
    Step();
  }
  MusicStart& start() { return Get<MusicStart>("SongStart"); }
};

TEST_F(MusicStartTest, SetsThePitchAtStartAndPlaysWhenTheRunnerEnters) {
  EXPECT_FLOAT_EQ(song().pitch, 1.25f);
  EXPECT_FALSE(song().isPlaying());
  RunUntilStarted();
  ASSERT_TRUE(StepUntil([&] { return song().isPlaying(); }, 120));
  EXPECT_TRUE(start().triggered);
  // The box is 1 deep around z = 5, so its near face is at 4.5, within the range checked here.
  EXPECT_GT(RunnerZ(), 3.5f);
  EXPECT_LT(RunnerZ(), 5.0f);
  StepSeconds(1.0f);
  EXPECT_NEAR(song().time(), 1.25f, 0.05f);  // the song runs at the level's pitch
}

TEST_F(MusicStartTest, OtherCollidersDoNotStartTheSong) {
  // The crate is put right inside the trigger, so only its not being the runner keeps the song
  // silent.
  MoveTo("crate", "SongStart");
  Step(5);
  EXPECT_FALSE(song().isPlaying());
  EXPECT_FALSE(start().triggered);
}

}  // namespace
}  // namespace game
