/*
 * Checks how long bars are shortened when the scene starts, with a copy of a template filling the
 * space given up. A bar of 10 or more loses 5 units and its centre moves back by 2.5, so its near
 * end stays in place. The copy becomes a child of the arranger, 2.5 past the bar's old centre. The
 * tests compare bars, copies and template after the first frame.
 */
#include "game/music/ScaleArranger.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class ScaleArrangerTest : public GameTest {
 protected:
  // The template is also named Filler but stands outside the arranger, so it is not counted. The
  // pointers are owned by the arranger's child list and must not be kept past the next Build.
  std::vector<engine::Object*> Copies() {
    std::vector<engine::Object*> copies;
    for (const auto& child : Obj("Arranger").children())
      if (child->name() == "Filler") copies.push_back(child.get());
    return copies;
  }
};

TEST_F(ScaleArrangerTest, ABarOfTenGivesUpItsFarHalfToOneCopy) {
  Build(R"([{"id": "filler", "name": "Filler", "position": [0, -5, -40], "scale": [1, 1, 3]},
    {"name": "Arranger", "components": [{"type": "ScaleArranger", "notes": [{"ref": "bar"}],
      "noteTemplate": {"ref": "filler"}}],
     "children": [{"id": "bar", "name": "Bar", "position": [1, 2, 50], "scale": [1, 1, 10]}]}])");
  Step();
  EXPECT_FLOAT_EQ(Obj("Bar").transform().localScale().z, 5.0f);
  // The bar first spans 45 to 55. Cut to 5 units from the near end it is centred at 47.5, and the
  // copy is centred on the other half at 52.5.
  EXPECT_EQ(Pos("Bar"), glm::vec3(1.0f, 2.0f, 47.5f));  // spans 45 to 50: the near end stays
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->transform().position(), glm::vec3(1.0f, 2.0f, 52.5f));
  EXPECT_FLOAT_EQ(copies[0]->transform().localScale().z, 3.0f);  // the template's own size
  EXPECT_EQ(Pos("Filler"), glm::vec3(0.0f, -5.0f, -40.0f));      // the template is untouched
}

TEST_F(ScaleArrangerTest, ShortBarsStayAndEachLongBarIsCutOnce) {
  struct Case {
    float length, after;
    size_t copies;
  };
  // The limit of 10 is included, and the cut is a fixed 5 units rather than half: 20 becomes 15.
  const Case cases[] = {{9.99f, 9.99f, 0}, {10.0f, 5.0f, 1}, {20.0f, 15.0f, 1}, {4.0f, 4.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Build(R"([{"id": "filler", "name": "Filler", "position": [0, -5, -40]},
      {"name": "Arranger", "components": [{"type": "ScaleArranger", "notes": [{"ref": "bar"}],
        "noteTemplate": {"ref": "filler"}}],
       "children": [{"id": "bar", "name": "Bar", "position": [0, 2, 50], "scale": [1, 1, )" +
          std::to_string(c.length) + "]}]}]");
    // The bar of 20 is still over the limit after its cut, so the extra frames would shorten it
    // again if the work were done every frame.
    Step(3);
    EXPECT_FLOAT_EQ(Obj("Bar").transform().localScale().z, c.after);
    // The shift is 2.5 whatever the length: for 20 the near end stays at 40, since 47.5 - 7.5 =
    // 40.
    EXPECT_FLOAT_EQ(Pos("Bar").z, c.copies ? 47.5f : 50.0f);
    EXPECT_EQ(Copies().size(), c.copies);
  }
}

TEST_F(ScaleArrangerTest, HandlesEveryBarOfTheListInOrderAndSkipsMissingOnes) {
  Build(R"([{"id": "filler", "name": "Filler", "position": [0, -5, -40]},
    {"name": "Arranger", "components": [{"type": "ScaleArranger",
      "notes": [{"ref": "a"}, null, {"ref": "b"}, {"ref": "c"}], "noteTemplate": {"ref": "filler"}}],
     "children": [
       {"id": "a", "name": "A", "position": [-1, 2, 20], "scale": [1, 1, 12]},
       {"id": "b", "name": "B", "position": [0, 2, 40], "scale": [1, 1, 6]},
       {"id": "c", "name": "C", "position": [1, 2, 60], "scale": [1, 1, 10]}]}])");
  Step();
  const auto copies = Copies();
  // Bars A and C are long enough; B at 6 is not.
  ASSERT_EQ(copies.size(), 2u);
  // The copy's place depends on the bar's centre and not its length: the bar of 12 at z = 20 still
  // gets its copy at 22.5.
  EXPECT_EQ(copies[0]->transform().position(), glm::vec3(-1.0f, 2.0f, 22.5f));
  EXPECT_EQ(copies[1]->transform().position(), glm::vec3(1.0f, 2.0f, 62.5f));
  EXPECT_FLOAT_EQ(Obj("B").transform().localScale().z, 6.0f);
}

TEST_F(ScaleArrangerTest, WithoutATemplateTheBarsAreStillCut) {
  Build(R"([{"name": "Arranger", "components": [{"type": "ScaleArranger",
      "notes": [{"ref": "bar"}, {"ref": "bar2"}]}],
     "children": [{"id": "bar", "name": "Bar", "position": [0, 2, 50], "scale": [1, 1, 10]},
                  {"id": "bar2", "name": "Bar2", "position": [0, 2, 70], "scale": [1, 1, 11]}]}])");
  Step();
  EXPECT_FLOAT_EQ(Obj("Bar").transform().localScale().z, 5.0f);
  EXPECT_FLOAT_EQ(Obj("Bar2").transform().localScale().z, 6.0f);
  // The two bars are the only children, so nothing was put in the place of the parts cut off.
  EXPECT_EQ(Obj("Arranger").children().size(), 2u);
}

TEST_F(ScaleArrangerTest, TheCopyTakesTheArrangersRotation) {
  Build(R"([{"id": "filler", "name": "Filler", "position": [0, -5, -40]},
    {"name": "Arranger", "rotation": [0, 90, 0], "components": [{"type": "ScaleArranger",
      "notes": [{"ref": "bar"}], "noteTemplate": {"ref": "filler"}}],
     "children": [{"id": "bar", "name": "Bar", "scale": [1, 1, 10]}]}])");
  Step();
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  const glm::quat turned = Obj("Arranger").transform().rotation();
  // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1, and
  // its absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(copies[0]->transform().rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(ScaleArrangerTest, TheCopyKeepsItsWorldSizeUnderAScaledArranger) {
  Build(R"([{"id": "filler", "name": "Filler", "position": [0, -5, -40], "scale": [1, 1, 3]},
    {"name": "Arranger", "scale": [2, 2, 2], "components": [{"type": "ScaleArranger",
      "notes": [{"ref": "bar"}], "noteTemplate": {"ref": "filler"}}],
     "children": [{"id": "bar", "name": "Bar", "position": [0, 1, 25], "scale": [1, 1, 10]}]}])");
  Step();
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  // lossyScale is the size in the world, with the parents' scale included. Under an arranger
  // scaled by 2 the copy needs a local scale of (0.5, 0.5, 1.5) to come out as the template's (1,
  // 1, 3); keeping the local scale would double it.
  const glm::vec3 size = copies[0]->transform().lossyScale();
  EXPECT_FLOAT_EQ(size.x, 1.0f);
  EXPECT_FLOAT_EQ(size.y, 1.0f);
  EXPECT_FLOAT_EQ(size.z, 3.0f);
}

}  // namespace
}  // namespace game
