#include "game/runner/Congrats.h"

#include "tests/game/LevelTestKit.h"

namespace game {
namespace {

using leveltest::LevelTest;

class CongratsTest : public LevelTest {
 protected:
  void SetUp() override {
    Build(R"([
      {"id": "flag", "name": "flag", "components": [{"type": "Animator",
                                                     "controller": "CongratsController"}]},
      {"name": "arch", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 1]},
        {"type": "Congrats", "anim": {"ref": "flag"}}]},
      {"name": "runner", "tag": "Player", "components": [{"type": "BoxCollider"}]},
      {"name": "crate", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]}
    ])");
    Step();
  }
  bool Triggered() { return Comp<engine::Animator>("flag").GetBool("Triggered"); }
};

TEST_F(CongratsTest, TheRunnerStartsTheAnimation) {
  MoveTo("runner", "arch");
  Step();
  EXPECT_TRUE(Triggered());
  Step();
  EXPECT_EQ(Comp<engine::Animator>("flag").currentStateName(), "Cheering");
}

TEST_F(CongratsTest, OtherCollidersChangeNothing) {
  MoveTo("crate", "arch");
  Step(2);
  EXPECT_FALSE(Triggered());
}

}  // namespace
}  // namespace game
