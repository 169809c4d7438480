/*
 * Checks two kinds of piece that wait sunk at y = -1 and jump to their height once the runner is
 * less than 8 units away. The shared tests go through kRisers, building a scene for each type,
 * placing the runner at a chosen distance and stepping a frame so that the piece measures it. The
 * last two tests cover the difference between the types: the hurdle logs its distance and the log
 * does not.
 */
#include "game/runner/HurdleController.h"
#include "game/runner/LogAppear.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

// A component type and the y its piece rises to.
struct Riser {
  const char* type;
  float height;
};
const Riser kRisers[] = {{"HurdleController", 0.5f}, {"LogAppear", 1.5f}};

class RisingPieceTest : public GameTest {
 protected:
  /// A runner at the origin and a piece of `type` sunk to y = -1 at `z` in lane 1.
  void BuildPiece(const char* type, float z) {
    Build(R"([{"id": "hero", "name": "Runner", "position": [0, -1, 0]},
      {"name": "Piece", "position": [1, -1, )" +
          std::to_string(z) + R"(], "components": [{"type": ")" + type +
          R"(", "player": {"ref": "hero"}}]}])");
  }
  float Dist(const char* type) {
    return std::string(type) == "LogAppear" ? Get<LogAppear>("Piece").dist
                                            : Get<HurdleController>("Piece").dist;
  }
};

TEST_F(RisingPieceTest, RisesAtUnderEightUnitsAndNeverGoesDownAgain) {
  for (const Riser& r : kRisers) {
    SCOPED_TRACE(r.type);
    BuildPiece(r.type, 20.0f);
    // The runner shares the piece's x and y, so the distance is just the difference in z. At
    // exactly 8 the piece stays down, as the limit itself is outside its reach.
    Place("Runner", {1.0f, -1.0f, 12.0f});  // exactly 8 units
    Step();
    EXPECT_FLOAT_EQ(Dist(r.type), 8.0f);
    EXPECT_FLOAT_EQ(Pos("Piece").y, -1.0f);

    Place("Runner", {1.0f, -1.0f, 12.01f});  // 7.99
    Step();
    EXPECT_EQ(Pos("Piece"), glm::vec3(1.0f, r.height, 20.0f));

    Place("Runner", {1.0f, -1.0f, 200.0f});
    Step(5);
    EXPECT_FLOAT_EQ(Pos("Piece").y, r.height);
    // The distance is still measured after the rise, now from the raised piece: 180 along z, and
    // for the hurdle 0.5 + 1 = 1.5 in height.
    EXPECT_FLOAT_EQ(Dist(r.type), std::sqrt(180.0f * 180.0f + (r.height + 1) * (r.height + 1)));
  }
}

TEST_F(RisingPieceTest, MeasuresTheFullDistanceIncludingHeightAndSide) {
  for (const Riser& r : kRisers) {
    SCOPED_TRACE(r.type);
    BuildPiece(r.type, 20.0f);
    Place("Runner", {-3.0f, 5.0f, 15.0f});  // 5 ahead, but sqrt(16 + 36 + 25) away
    Step();
    // About 8.77, just out of reach; a check on z alone would see 5 and raise the piece.
    EXPECT_FLOAT_EQ(Dist(r.type), std::sqrt(77.0f));
    EXPECT_FLOAT_EQ(Pos("Piece").y, -1.0f);
  }
}

TEST_F(RisingPieceTest, WithoutARunnerNothingHappens) {
  for (const Riser& r : kRisers) {
    SCOPED_TRACE(r.type);
    Build(std::string(R"([{"name": "Piece", "position": [0, -1, 0], "components": [{"type": ")") +
          r.type + R"("}]}])");
    Step(3);
    EXPECT_FLOAT_EQ(Pos("Piece").y, -1.0f);
  }
}

TEST_F(RisingPieceTest, TheHurdleLogsItsDistanceInEveryFrameWithinReach) {
  BuildPiece("HurdleController", 20.0f);
  Place("Runner", {1.0f, 0.5f, 10.0f});
  Step();
  EXPECT_EQ(CountLines("Distance is "), 0);
  Place("Runner", {1.0f, 0.5f, 14.0f});  // the hurdle rises to the runner's own height
  Step();
  Step();
  Place("Runner", {1.0f, 0.5f, 22.5f});  // behind it now
  Step();
  Place("Runner", {1.0f, 0.5f, 28.0f});
  Step();
  // The first distance is taken before the hurdle rises: 1.5 in height and 6 ahead give
  // sqrt(38.25). The next frame sees it level, at 6. The runner's stops at z = 10 and z = 28 are
  // out of reach and add no line.
  const std::vector<std::string> expected = {"Distance is 6.1846585", "Distance is 6",
                                             "Distance is 2.5"};
  EXPECT_EQ(log.GameLines(), expected);
}

TEST_F(RisingPieceTest, TheLogRisesSilently) {
  BuildPiece("LogAppear", 2.0f);
  // The runner is sqrt(1 + 4), about 2.2 units, away, so the piece rises without the runner
  // moving.
  Step(3);
  EXPECT_FLOAT_EQ(Pos("Piece").y, 1.5f);
  EXPECT_TRUE(log.GameLines().empty());
}

}  // namespace
}  // namespace game
