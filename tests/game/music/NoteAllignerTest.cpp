/*
 * Checks that a note's world x is snapped to -1, 0 or 1 when the scene starts, while its height
 * and distance stay. Notes sit under a parent, so world and local positions differ.
 */
#include "game/music/NoteAlligner.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class NoteAllignerTest : public GameTest {};

TEST_F(NoteAllignerTest, SnapsTheNoteOntoALaneAndKeepsHeightAndDistance) {
  struct Case {
    float x, lane;
  };
  // The rounding goes up and is then held between -1 and 1: 0.2 becomes 1, -0.2 and -0.999 become
  // 0, and -3 becomes -1. Even 0.000001 counts as above 0.
  const Case cases[] = {{0.2f, 1.0f}, {0.0f, 0.0f},  {-0.2f, 0.0f},   {-1.0f, -1.0f},
                        {1.7f, 1.0f}, {1e-6f, 1.0f}, {-0.999f, 0.0f}, {-3.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Build(R"([{"name": "Lane", "position": [0, 0, 100], "children": [
      {"name": "Note", "position": [)" +
          std::to_string(c.x) + R"(, 2, 40], "components": [{"type": "NoteAlligner"}]}]}])");
    Step();
    EXPECT_FLOAT_EQ(Pos("Note").x, c.lane);
    EXPECT_FLOAT_EQ(Pos("Note").y, 2.0f);
    EXPECT_FLOAT_EQ(Pos("Note").z, 140.0f);  // world, through the parent
    EXPECT_EQ(Get<NoteAlligner>("Note").pos, Pos("Note"));
  }
}

TEST_F(NoteAllignerTest, SnapsFromTheWorldPositionUnderAMovedParent) {
  Build(R"([{"name": "Lane", "position": [-0.5, 0, 0], "children": [
    {"name": "Note", "position": [0.6, 0.5, 3], "components": [{"type": "NoteAlligner"}]}]}])");
  Step();
  EXPECT_FLOAT_EQ(Pos("Note").x, 1.0f);  // 0.1 in the world
  // The world x is now 1, and the parent is at -0.5, so the local x is 1 - (-0.5) = 1.5.
  EXPECT_FLOAT_EQ(Obj("Note").transform().localPosition().x, 1.5f);
}

}  // namespace
}  // namespace game
