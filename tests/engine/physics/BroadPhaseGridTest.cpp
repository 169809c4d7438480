// The hashed grid: items are found where their boxes are now, once per query, whatever
// moves, removals and re-insertions came before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/physics/BroadPhaseGrid.h"

namespace engine {
namespace {

using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

Bounds Box(const glm::vec3& center, const glm::vec3& half) {
  return Bounds{center - half, center + half};
}

std::vector<int> Near(BroadPhaseGrid& grid, const glm::vec3& at, float half = 0.5f) {
  std::vector<int> found;
  grid.Query(Box(at, glm::vec3(half)), found);
  return found;
}

TEST(BroadPhaseGridTest, MovesAcrossCellsAndWithinACellAreFoundWhereTheyEnd) {
  BroadPhaseGrid grid(8.0f);
  grid.Insert(0, Box({1, 1, 1}, glm::vec3(0.5f)));
  grid.Insert(1, Box({1, 1, 30}, glm::vec3(0.5f)));
  struct Move {
    glm::vec3 to;
  };
  // Within the cell, across one boundary, across several, onto a boundary, back home.
  const Move moves[] = {{{2, 1, 1}}, {{9, 1, 1}}, {{-20, 5, 40}}, {{8, 8, 8}}, {{1, 1, 1}}};
  glm::vec3 was(1, 1, 1);
  for (const Move& m : moves) {
    grid.Update(0, Box(m.to, glm::vec3(0.5f)));
    EXPECT_THAT(Near(grid, m.to), UnorderedElementsAre(0)) << m.to.x << "," << m.to.z;
    if (glm::distance(was, m.to) > 2.0f) {
      EXPECT_TRUE(Near(grid, was).empty());
    }
    was = m.to;
  }
  EXPECT_THAT(Near(grid, {1, 1, 30}), UnorderedElementsAre(1));
  EXPECT_EQ(grid.size(), 2u);
}

TEST(BroadPhaseGridTest, GrowingAcrossCellsAndShrinkingBackLeavesNoStaleEntries) {
  BroadPhaseGrid grid(8.0f);
  grid.Insert(3, Box({4, 4, 4}, glm::vec3(1)));
  grid.Update(3, Box({4, 4, 4}, glm::vec3(6)));  // now spans cells on every side
  EXPECT_THAT(Near(grid, {-1, -1, -1}), UnorderedElementsAre(3));
  EXPECT_THAT(Near(grid, {9, 9, 9}), UnorderedElementsAre(3));
  grid.Update(3, Box({4, 4, 4}, glm::vec3(1)));
  EXPECT_TRUE(Near(grid, {-1, -1, -1}).empty());
  EXPECT_TRUE(Near(grid, {9, 9, 9}).empty());
  EXPECT_THAT(Near(grid, {4, 4, 4}), UnorderedElementsAre(3));
}

TEST(BroadPhaseGridTest, RemovedAndReinsertedItemsAreFoundOnlyWhereTheyAre) {
  BroadPhaseGrid grid(8.0f);
  for (int id = 0; id < 5; ++id) grid.Insert(id, Box({0, 0, 10.0f * id}, glm::vec3(0.5f)));
  grid.Remove(2);
  grid.Remove(2);  // twice: no harm
  EXPECT_FALSE(grid.Contains(2));
  EXPECT_TRUE(Near(grid, {0, 0, 20}).empty());
  grid.Insert(2, Box({0, 0, 45}, glm::vec3(0.5f)));
  grid.Insert(4, Box({0, 0, 55}, glm::vec3(0.5f)));  // inserting a live id moves it
  EXPECT_THAT(Near(grid, {0, 0, 45}), UnorderedElementsAre(2));
  EXPECT_TRUE(Near(grid, {0, 0, 40}).empty());
  EXPECT_THAT(Near(grid, {0, 0, 55}), UnorderedElementsAre(4));
  EXPECT_EQ(grid.size(), 5u);
}

TEST(BroadPhaseGridTest, LongItemsAreFoundAlongTheirWholeLengthAndAfterMoves) {
  BroadPhaseGrid grid(8.0f);
  grid.Insert(7, Box({0, -0.5f, 500}, {1.5f, 0.5f, 500}));  // a long floor
  grid.Insert(8, Box({0, 0.5f, 20}, glm::vec3(0.4f)));
  EXPECT_THAT(Near(grid, {0, 0, 20}), UnorderedElementsAre(7, 8));
  EXPECT_THAT(Near(grid, {0, 0, 900}), UnorderedElementsAre(7));
  grid.Update(7, Box({0, -0.5f, 1500}, {1.5f, 0.5f, 500}));
  EXPECT_THAT(Near(grid, {0, 0, 20}), UnorderedElementsAre(8));
  EXPECT_THAT(Near(grid, {0, 0, 1900}), UnorderedElementsAre(7));
  grid.Remove(7);
  EXPECT_TRUE(Near(grid, {0, 0, 1900}).empty());
}

TEST(BroadPhaseGridTest, AQueryOverManyCellsReportsEachItemOnce) {
  BroadPhaseGrid grid(8.0f);
  std::vector<int> all;
  for (int id = 0; id < 40; ++id) {
    grid.Insert(id, Box({float(id % 5) * 3.0f, 0, float(id / 5) * 9.0f}, glm::vec3(2)));
    all.push_back(id);
  }
  std::vector<int> found;
  grid.Query(Bounds{glm::vec3(-10), glm::vec3(100)}, found);
  EXPECT_THAT(found, UnorderedElementsAreArray(all));
}

// A level's many items join together and are filed in bulk; later moves, removals, joins
// and re-filings must leave each item found where it is and only there.
TEST(BroadPhaseGridTest, ItemsFiledTogetherStayFoundThroughMovesRemovalsAndLaterJoins) {
  BroadPhaseGrid grid(8.0f);
  constexpr int kItems = 600;
  std::vector<glm::vec3> at(kItems);
  for (int id = 0; id < kItems; ++id) {
    at[size_t(id)] = {float(id % 3) - 1.0f, 0.5f, 2.0f * float(id)};
    grid.Insert(id, Box(at[size_t(id)], glm::vec3(0.3f)));
  }
  auto expectAllWhereTheyAre = [&](const char* when) {
    for (int id = 0; id < kItems; ++id) {
      if (!grid.Contains(id)) continue;
      const auto found = Near(grid, at[size_t(id)], 0.2f);
      EXPECT_THAT(found, UnorderedElementsAre(id)) << when << ": item " << id;
    }
  };
  expectAllWhereTheyAre("filed");
  // Within their cells, to other cells, away and back.
  for (int id = 0; id < kItems; id += 7) {
    at[size_t(id)] += glm::vec3(0.0f, 0.0f, id % 2 ? 0.5f : 17.0f);
    grid.Update(id, Box(at[size_t(id)], glm::vec3(0.3f)));
  }
  expectAllWhereTheyAre("moved");
  for (int id = 1; id < kItems; id += 3) grid.Remove(id);
  expectAllWhereTheyAre("some removed");
  EXPECT_TRUE(Near(grid, at[1], 0.2f).empty());
  // A few join among many (kept apart), then many more (everything filed again).
  for (int id = 1; id < 40; id += 3) {
    at[size_t(id)] = {5.0f, 5.0f, float(id)};
    grid.Insert(id, Box(at[size_t(id)], glm::vec3(0.3f)));
  }
  expectAllWhereTheyAre("a few joined");
  for (int id = 40; id < kItems; ++id)
    if (!grid.Contains(id)) {
      at[size_t(id)] = {-5.0f, 5.0f, float(id)};
      grid.Insert(id, Box(at[size_t(id)], glm::vec3(0.3f)));
    }
  expectAllWhereTheyAre("many joined");
  // Most moved far away: the filed places they left are given up.
  for (int id = 0; id < kItems; ++id)
    if (grid.Contains(id) && id % 5 != 0) {
      at[size_t(id)] += glm::vec3(40.0f, 0.0f, 0.0f);
      grid.Update(id, Box(at[size_t(id)], glm::vec3(0.3f)));
    }
  expectAllWhereTheyAre("most moved");
  int visited = 0;
  grid.Raycast(glm::vec3(40.0f, 0.5f, -10.0f), glm::vec3(0, 0, 1), 30.0f, [&](int) {
    ++visited;
    return 30.0f;
  });
  EXPECT_GT(visited, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(BroadPhaseGridTest, BoxesOutOfReachAreHeldButNeverFoundUntilTheyComeBack) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const Bounds unusable[] = {
      Box(glm::vec3(kNaN, 0, 0), glm::vec3(0.5f)), Box(glm::vec3(0, 0, 0), glm::vec3(kInf)),
      Bounds{glm::vec3(-kInf), glm::vec3(kInf)},   Box(glm::vec3(0, 1e38f, 0), glm::vec3(0.5f)),
      Box(glm::vec3(0), glm::vec3(1e38f)),
  };
  for (const Bounds& bad : unusable) {
    BroadPhaseGrid grid(8.0f);
    grid.Insert(0, Box(glm::vec3(0), glm::vec3(0.5f)));
    EXPECT_TRUE(grid.Insert(1, bad)) << "the first time it is left out is reported";
    EXPECT_FALSE(grid.Update(1, bad)) << "and only then";
    EXPECT_TRUE(grid.Contains(1));
    EXPECT_TRUE(grid.IsOutside(1));
    EXPECT_EQ(grid.size(), 2u);
    EXPECT_THAT(Near(grid, glm::vec3(0)), UnorderedElementsAre(0));
    std::vector<int> everything;
    grid.Query(Bounds{glm::vec3(-1e30f), glm::vec3(1e30f)}, everything);
    EXPECT_THAT(everything, UnorderedElementsAre(0));
    std::vector<int> hitByNaN;
    grid.Query(bad, hitByNaN);  // a query with the bad box itself is safe too
    int visited = 0;
    grid.Raycast(glm::vec3(0, 0, -50), glm::vec3(0, 0, 1), 100.0f, [&](int id) {
      EXPECT_EQ(id, 0);
      ++visited;
      return 100.0f;
    });
    EXPECT_EQ(visited, 1);
    EXPECT_FALSE(grid.Update(1, Box(glm::vec3(0, 0, 3), glm::vec3(0.5f))));
    EXPECT_FALSE(grid.IsOutside(1));
    EXPECT_THAT(Near(grid, glm::vec3(0, 0, 3)), UnorderedElementsAre(1));
    grid.Remove(1);
    EXPECT_EQ(grid.size(), 1u);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The grid remembers what the cells of recent queries hold; asking the same cells again after
// a change must answer for the items as they are now, whatever changed in between.
TEST(BroadPhaseGridTest, TheSameCellsAskedAgainAfterAChangeAnswerForTheChange) {
  struct Change {
    const char* what;
    void (*apply)(BroadPhaseGrid& grid);
    std::vector<int> expected;  ///< near the query's place afterwards
  };
  const glm::vec3 place(0.5f, 0.5f, 20.0f);
  const Change changes[] = {
      {"nothing", [](BroadPhaseGrid&) {}, {10, 11}},
      {"one removed", [](BroadPhaseGrid& g) { g.Remove(10); }, {11}},
      {"one moved away",
       [](BroadPhaseGrid& g) {
         g.Update(10, Box({0.5f, 0.5f, 90}, glm::vec3(0.3f)));
       },
       {11}},
      {"one moved within its cell",
       [](BroadPhaseGrid& g) {
         g.Update(10, Box({1.5f, 0.5f, 20.5f}, glm::vec3(0.3f)));
       },
       {10, 11}},
      {"one moved within its cell out of reach",
       [](BroadPhaseGrid& g) {
         g.Update(10, Box({6.5f, 6.5f, 23.0f}, glm::vec3(0.3f)));
       },
       {11}},
      {"one moved within its cell into reach",
       [](BroadPhaseGrid& g) {
         g.Update(9, Box({0.5f, 0.5f, 19.5f}, glm::vec3(0.3f)));
       },
       {9, 10, 11}},
      {"one removed and its id given to another far away",
       [](BroadPhaseGrid& g) {
         g.Remove(10);
         g.Insert(10, Box({0.5f, 0.5f, 70}, glm::vec3(0.3f)));
       },
       {11}},
      {"one joined",
       [](BroadPhaseGrid& g) {
         g.Insert(200, Box({1.0f, 0.5f, 20.0f}, glm::vec3(0.3f)));
       },
       {10, 11, 200}},
      {"many joined elsewhere, everything filed again",
       [](BroadPhaseGrid& g) {
         for (int id = 300; id < 400; ++id)
           g.Insert(id, Box({0, 0.5f, 200.0f + id}, glm::vec3(0.3f)));
         g.Remove(11);
       },
       {10}},
  };
  for (const Change& change : changes) {
    BroadPhaseGrid grid(8.0f);
    // Enough items to be filed in bulk; 10 and 11 lie by the place asked about.
    for (int id = 0; id < 100; ++id)
      grid.Insert(id, Box({0.5f, 0.5f, 2.0f * float(id)}, glm::vec3(0.3f)));
    grid.Insert(11, Box({1.0f, 0.5f, 20.5f}, glm::vec3(0.3f)));
    EXPECT_THAT(Near(grid, place, 1.0f), UnorderedElementsAre(10, 11)) << change.what;
    change.apply(grid);
    EXPECT_THAT(Near(grid, place, 1.0f), UnorderedElementsAreArray(change.expected)) << change.what;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A mover that stays in its cells is only given its new box; one that crosses a cell boundary,
// however little, must be found in the cells it reaches and not in those it left, on either
// side of zero and far out towards the grid's limits.
TEST(BroadPhaseGridTest, AMoverSteppingByHairsIsFoundOnTheSideOfEachBoundaryItReaches) {
  struct Walk {
    const char* what;
    glm::vec3 from;
    glm::vec3 step;
    int steps;
    float half = 0.5f;     ///< of the mover's box
    float inside = 0.49f;  ///< from its centre, a probe that touches it
    float beyond = 0.03f;  ///< further on, one that does not
  };
  // The last cells the grid numbers, where a float's step is half a unit.
  const float far = 8.0f * float((1 << 20) - 3);
  const Walk walks[] = {
      {"up through x = 8", {7.2f, 1, 1}, {0.05f, 0, 0}, 40},
      {"down through x = 0 and x = -8", {0.6f, 1, 1}, {-0.2f, 0, 0}, 50},
      {"along z over several cells", {1, 1, -20.0f}, {0, 0, 0.37f}, 120},
      {"up and down through y = 0", {1, 0.9f, 1}, {0, -0.03f, 0}, 60},
      {"out by the limit along x", {far - 12.0f, 1, 1}, {1.0f, 0, 0}, 20, 2.0f, 1.5f, 1.5f},
      {"out by the limit along -z", {1, 1, -far + 12.0f}, {0, 0, -1.0f}, 20, 2.0f, 1.5f, 1.5f},
  };
  for (const Walk& w : walks) {
    BroadPhaseGrid grid(8.0f);
    grid.Insert(0, Box(w.from, glm::vec3(w.half)));
    // Enough other loose items that queries look through the loose cells, not at each one.
    for (int id = 1; id <= 20; ++id) grid.Insert(id, Box({0, 100.0f + 3.0f * id, 0}, glm::vec3(1)));
    std::vector<int> found;
    grid.Query(Box(w.from, glm::vec3(0.1f)), found);  // files them
    glm::vec3 at = w.from;
    for (int i = 0; i < w.steps; ++i) {
      at += w.step;
      const Bounds box = Box(at, glm::vec3(w.half));
      EXPECT_FALSE(grid.Update(0, box)) << w.what;
      // Just inside each face of its box, and just outside.
      for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
          glm::vec3 edge = at;
          edge[axis] += side * w.inside;
          EXPECT_THAT(Near(grid, edge, 0.005f), UnorderedElementsAre(0))
              << w.what << " step " << i << " axis " << axis;
          edge[axis] += side * w.beyond;
          EXPECT_TRUE(Near(grid, edge, 0.005f).empty())
              << w.what << " step " << i << " axis " << axis;
        }
      }
    }
  }
}

TEST(BroadPhaseGridTest, QueriesEndingOnACellBoundaryFindItemsBeginningThere) {
  BroadPhaseGrid grid(8.0f);
  // Items whose boxes begin or end exactly on boundaries, above and below zero.
  grid.Insert(1, Bounds{{8, 0, 0}, {9, 1, 1}});
  grid.Insert(2, Bounds{{-9, 0, 0}, {-8, 1, 1}});
  grid.Insert(3, Bounds{{0, 0, -16}, {1, 1, -8}});
  grid.Insert(4, Bounds{{0, 0, 16}, {1, 1, 17}});
  struct Ask {
    Bounds box;
    std::vector<int> expected;
  };
  const Ask asks[] = {
      {Bounds{{7, 0, 0}, {8, 1, 1}}, {1}},
      {Bounds{{-8, 0, 0}, {-7, 1, 1}}, {2}},
      {Bounds{{0, 0, -8}, {1, 1, -7}}, {3}},
      {Bounds{{0, 0, 15}, {1, 1, 16}}, {4}},
      {Bounds{{7, 0, 0}, {7.99f, 1, 1}}, {}},
      {Bounds{{-7.99f, 0, 0}, {-7, 1, 1}}, {}},
      {Bounds{{-8, 0, -8}, {8, 1, 16}}, {1, 2, 3, 4}},
  };
  for (int round = 0; round < 2; ++round) {  // the second asks remembered ranges
    for (const Ask& a : asks) {
      std::vector<int> found;
      grid.Query(a.box, found);
      EXPECT_THAT(found, UnorderedElementsAreArray(a.expected))
          << a.box.min.x << "," << a.box.min.z << " round " << round;
    }
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Rays walk the cells one by one, so the cells an item is filed in must be the ones a ray
// crossing it walks through, below zero too (where rounding toward zero is not the floor).
TEST(BroadPhaseGridTest, RaysMeetFiledItemsOnBothSidesOfZero) {
  BroadPhaseGrid grid(8.0f);
  std::vector<glm::vec3> centres;
  for (int id = 0; id < 100; ++id) {
    const glm::vec3 c(id % 2 ? -4.5f : 3.5f, id % 3 ? -0.5f : 0.5f, -7.9f * float(id) + 0.3f);
    centres.push_back(c);
    grid.Insert(id, Box(c, glm::vec3(0.4f)));
  }
  std::vector<int> found;
  grid.Query(Box(glm::vec3(0), glm::vec3(0.1f)), found);  // files them together
  for (int id = 0; id < 100; id += 7) {
    const glm::vec3& c = centres[size_t(id)];
    bool met = false;
    grid.Raycast(glm::vec3(-30.0f, c.y, c.z), glm::vec3(1, 0, 0), 60.0f, [&](int seen) {
      met = met || seen == id;
      return 60.0f;
    });
    EXPECT_TRUE(met) << "across, item " << id;
    met = false;
    grid.Raycast(glm::vec3(c.x, c.y, 50.0f), glm::vec3(0, 0, -1), 900.0f, [&](int seen) {
      met = met || seen == id;
      return 900.0f;
    });
    EXPECT_TRUE(met) << "along, item " << id;
  }
}

TEST(BroadPhaseGridTest, RaysReachItemsThatMovedWithinTheirCellsPastAllOthers) {
  // Filed together, or loose beyond the few looked at one by one: either way a move within
  // its cells lists the item nowhere new, and a ray outside every other item must find it.
  for (const bool filed : {true, false}) {
    BroadPhaseGrid grid(8.0f);
    for (int id = 0; id < 100; ++id)
      grid.Insert(id, Box(glm::vec3(0.5f, 0.5f, 8.0f * float(id) + 0.5f), glm::vec3(0.4f)));
    std::vector<int> found;
    grid.Query(Box(glm::vec3(0), glm::vec3(0.1f)), found);
    if (!filed)  // moved to other cells and back: loose from then on
      for (int id = 0; id < 40; ++id) {
        const glm::vec3 c(0.5f, 0.5f, 8.0f * float(id) + 0.5f);
        grid.Update(id, Box(c + glm::vec3(8.0f, 0, 0), glm::vec3(0.4f)));
        grid.Update(id, Box(c, glm::vec3(0.4f)));
      }
    grid.Update(5, Box(glm::vec3(0.5f, 6.5f, 40.5f), glm::vec3(0.4f)));  // the same cell
    bool met = false;
    grid.Raycast(glm::vec3(-10.0f, 6.5f, 40.5f), glm::vec3(1, 0, 0), 30.0f, [&](int seen) {
      met = met || seen == 5;
      return 30.0f;
    });
    EXPECT_TRUE(met) << (filed ? "filed" : "loose");
  }
}

}  // namespace
}  // namespace engine
