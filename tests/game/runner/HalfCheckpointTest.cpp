/*
 * Runs the rig's runner through a checkpoint and looks at what the crossing leaves behind. It
 * makes the checkpoint the game controller's current one, shows two effects, sets the flag's
 * animation and stores 1 or 2 under the checkpoint's own name. The song's time goes into the
 * static HalfCheckpoint::respawnTime, so the song has to be playing for that value to mean
 * anything. BuildCheckpoint comes first, then RunThrough.
 */
#include "game/runner/HalfCheckpoint.h"

#include "engine/anim/Animator.h"
#include "engine/core/TextFormat.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

class HalfCheckpointTest : public RigTest {
 protected:
  /// The rig with a checkpoint named `name` at z = 10, and a crate beside the track.
  void BuildCheckpoint(const std::string& name) {
    // The name serves twice: as the object's name and as the preference key that Stored() reads,
    // which is why it is kept in `name_`.
    BuildRig(R"([
      {"id": "fx1", "name": "Fx1"}, {"id": "fx2", "name": "Fx2"},
      {"id": "flag", "name": "Flag", "components": [{"type": "Animator",
                                                     "controller": "CheckpointController"}]},
      {"name": ")" +
             name + R"(", "position": [0, 1, 10], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 1]},
        {"type": "HalfCheckpoint", "checkpointCondition": "half", "anim": {"ref": "flag"},
         "FX": {"ref": "fx1"}, "FX2": {"ref": "fx2"}}]},
      {"name": "crate", "position": [6, 1, 0], "components": [{"type": "BoxCollider"}]}
    ])");
    Step();
    name_ = name;
  }
  /// Runs (the song playing from the start) until the runner has crossed the checkpoint.
  void RunThrough() {
    RunUntilStarted();
    song().Play();
    // A failed ASSERT leaves only this helper, not the calling test. The limit of 300 steps keeps
    // a missed checkpoint from looping forever.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(gc().currentCheckpoint); }, 300));
  }
  int Stored() { return runtime.prefs().GetInt(name_, 0); }

  std::string name_;
};

TEST_F(HalfCheckpointTest, CrossingRecordsTheContinuePointAndTheSongTime) {
  BuildCheckpoint("Level1 Halfway");
  EXPECT_FALSE(Obj("Fx1").activeSelf());
  EXPECT_FALSE(Obj("Fx2").activeSelf());
  EXPECT_EQ(Stored(), 0);
  RunThrough();
  EXPECT_EQ(gc().currentCheckpoint.get(), &Obj("Level1 Halfway"));
  EXPECT_TRUE(Obj("Fx1").activeSelf());
  EXPECT_TRUE(Obj("Fx2").activeSelf());
  EXPECT_EQ(Stored(), 1);
  EXPECT_TRUE(Get<engine::Animator>("Flag").GetBool("Triggered"));
  EXPECT_GT(HalfCheckpoint::respawnTime, 1.0f);
  // The number is formatted by the same engine helper, so the text matches digit for digit; there
  // is no space after "at".
  EXPECT_TRUE(
      log.Contains("Music starts at" + engine::TextFormat::Float(HalfCheckpoint::respawnTime)));
}

TEST_F(HalfCheckpointTest, SeventyPercentAnywhereInTheNameStoresTwo) {
  // The match is an exact, case-sensitive "70Percent" anywhere in the name. A small p or a space
  // in between gives the ordinary value 1.
  const std::pair<const char*, int> cases[] = {
      {"Level1 70Percent", 2}, {"70Percent", 2},   {"Gate70PercentB", 2},
      {"Level1 70percent", 1}, {"Level1 Half", 1}, {"70 Percent", 1},
  };
  for (const auto& [name, situation] : cases) {
    SCOPED_TRACE(name);
    BuildCheckpoint(name);
    RunThrough();
    EXPECT_EQ(Stored(), situation);
  }
}

TEST_F(HalfCheckpointTest, CrossingTwiceMovesTheSongTime) {
  BuildCheckpoint("Level1 Halfway");
  RunThrough();
  // Copied, because the second crossing overwrites the static value.
  const float first = HalfCheckpoint::respawnTime;
  const engine::ObjectRef checkpoint = gc().currentCheckpoint;
  // Round again: back before the checkpoint, a little later in the song.
  StepSeconds(1.0f);
  Obj("herolevel1").transform().SetPosition({0.0f, 0.0f, 5.0f});
  ASSERT_TRUE(StepUntil([&] { return HalfCheckpoint::respawnTime != first; }, 300));
  // At least the extra second has gone by in the song, plus the run from z = 5 back to the
  // checkpoint at z = 10.
  EXPECT_GT(HalfCheckpoint::respawnTime, first + 1.0f);
  EXPECT_EQ(gc().currentCheckpoint, checkpoint);
  EXPECT_EQ(Stored(), 1);
}

TEST_F(HalfCheckpointTest, OtherCollidersChangeNothing) {
  BuildCheckpoint("Level1 Halfway");
  // With the song playing, a crate wrongly taken for the runner would record a time above zero.
  song().Play();
  MoveTo("crate", "Level1 Halfway");
  Step(5);
  EXPECT_FALSE(gc().currentCheckpoint);
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(Obj("Fx1").activeSelf());
  // The field is static, so this also requires that a time from an earlier crossing in the same
  // process is gone.
  EXPECT_EQ(HalfCheckpoint::respawnTime, 0.0f);
  EXPECT_FALSE(log.Contains("Music starts at"));
}

}  // namespace
}  // namespace game
