// Copies of templates and prefabs: values copied, references inside the copy remapped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The tests copy objects from a live scene or from a prefab and inspect the result before and
// after it runs. A copy gets its values, placement and parent before its create step, and
// references to objects inside the copied tree are turned to their counterparts in the copy. Steps
// logged by Probe components show what was woken and in which order. The last two tests check that
// a prefab that cannot be built leaves the scene as it was.
class InstantiateTest : public CoreTest {
 protected:
  Runtime runtime{FixtureConfig()};
};

// The template holds each kind of reference the copy must handle: to a child inside the tree, to
// an object outside it, to itself as a callback argument, and null. Spare is hidden, to show that
// its component is copied but not created.
constexpr std::string_view kTemplateScene = R"({"objects": [
  {"id": "world", "name": "World"},
  {"id": "t", "name": "Template", "tag": "Enemy", "layer": "NoRays", "position": [1, 2, 3],
   "rotation": [0, 90, 0], "scale": 2,
   "components": [
     {"type": "Probe", "label": "t", "count": 3, "offset": [1, 2, 3], "words": ["a", "b"],
      "target": {"ref": "muzzle"}, "partner": {"ref": "muzzle"},
      "targets": [{"ref": "world"}, {"ref": "muzzle"}, null],
      "onPoke": [{"target": {"ref": "muzzle"}, "component": "Probe", "method": "Ping"},
                 {"target": {"ref": "muzzle"}, "component": "Probe", "method": "Aim",
                  "argument": {"ref": "t"}}]},
     {"type": "Inert", "value": 9, "enabled": false}],
   "children": [
     {"id": "muzzle", "name": "Muzzle", "position": [0, 0, 1],
      "components": [{"type": "Probe", "label": "m", "target": {"ref": "world"}}]},
     {"name": "Spare", "active": false, "components": [{"type": "Probe", "label": "spare"}]}]}
]})";

TEST_F(InstantiateTest, CopiesValuesAndPointsReferencesInsideTheTreeAtTheCopy) {
  Build(runtime, kTemplateScene);
  runtime.Frame(kDt);
  // Discards the steps of the originals, so that the next check sees the copy's alone.
  TakeSteps();
  Object& original = *runtime.Find("Template");
  Object& world = *runtime.Find("World");

  Object& copy = runtime.Instantiate(original);
  // The labels are copied as well, so the copy logs as "t" and "m". Spare is hidden and logs
  // nothing.
  EXPECT_THAT(TakeSteps(), ElementsAre("t:create", "t:enable", "m:create", "m:enable"));
  ASSERT_NE(&copy, &original);
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_EQ(copy.name(), "Template");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer(), "NoRays");
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(2));
  // Rotation is compared with the original's own value, since the scene gives it as angles.
  EXPECT_EQ(copy.transform().localRotation(), original.transform().localRotation());
  ASSERT_EQ(copy.children().size(), 2u);
  Object& muzzle = *copy.FindChild("Muzzle");
  Object& spare = *copy.FindChild("Spare");
  EXPECT_EQ(muzzle.transform().localPosition(), glm::vec3(0, 0, 1));
  EXPECT_FALSE(spare.activeSelf());
  // The component exists on the hidden child, but its create step waits until the child is shown.
  EXPECT_FALSE(spare.GetComponent<Probe>()->created());

  Probe& probe = *copy.GetComponent<Probe>();
  EXPECT_EQ(probe.count, 3);
  EXPECT_EQ(probe.offset, glm::vec3(1, 2, 3));
  EXPECT_THAT(probe.words, ElementsAre("a", "b"));
  EXPECT_EQ(probe.target.get(), &muzzle);
  // The scene names an object for partner, and the field resolves to the Probe on it; in the copy
  // it must be the copied Muzzle's Probe.
  EXPECT_EQ(probe.partner.get(), muzzle.GetComponent<Probe>());
  ASSERT_EQ(probe.targets.size(), 3u);
  EXPECT_EQ(probe.targets[0].get(), &world);  // outside the tree: kept
  EXPECT_EQ(probe.targets[1].get(), &muzzle);
  EXPECT_FALSE(probe.targets[2]);
  // A reference held by a child, not just by the root, also keeps its target outside the tree.
  EXPECT_EQ(muzzle.GetComponent<Probe>()->target.get(), &world);
  Inert& inert = *copy.GetComponent<Inert>();
  EXPECT_EQ(inert.value, 9);
  EXPECT_FALSE(inert.enabled());

  // The copy's callbacks call into the copy; the template's still into the template.
  muzzle.GetComponent<Probe>()->label = "m2";
  probe.Poke();
  EXPECT_THAT(TakeSteps(), ElementsAre("m2:ping", "m2:aim=Template"));
  // The copy and the template have the same name, so the logged "Template" cannot tell them apart;
  // comparing addresses can.
  EXPECT_EQ(probe.onPoke.entries[1].argumentObject.get(), &copy);
  // Remapping must not write back into the template, whose references still lead to its own tree.
  EXPECT_EQ(original.GetComponent<Probe>()->target.get(), original.FindChild("Muzzle"));
  EXPECT_EQ(original.GetComponent<Probe>()->onPoke.entries[1].argumentObject.get(), &original);

  probe.label = "t2";
  runtime.Frame(kDt);
  // The template started in the earlier frame, so just the copy starts now. The copy is a later
  // root, so its updates follow the template's.
  EXPECT_THAT(TakeSteps(), ElementsAre("t2:start", "m2:start", "t:update", "m:update", "t2:update",
                                       "m2:update", "t:late", "m:late", "t2:late", "m2:late"));
}

TEST_F(InstantiateTest, ACopyOfAHiddenTemplateStaysHiddenAndUncreated) {
  Build(runtime, R"({"objects": [{"name": "T", "active": false,
    "components": [{"type": "Probe", "count": 4}]}]})");
  // Find skips hidden objects, so the template has to be fetched by the lookup that includes them.
  Object& copy = runtime.Instantiate(*runtime.FindIncludingHidden("T"));
  EXPECT_THAT(TakeSteps(), IsEmpty());
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.GetComponent<Probe>()->count, 4);
  // The first showing runs the create step that was held back.
  copy.SetActive(true);
  EXPECT_THAT(TakeSteps(), ElementsAre("T:create", "T:enable"));
}

TEST_F(InstantiateTest, APlacedCopyIsCreatedWhereItBelongs) {
  Build(runtime, R"({"objects": [{"name": "Holder", "position": [10, 0, 0]},
    {"name": "T", "position": [1, 1, 1], "components": [{"type": "Probe"}]}]})");
  runtime.Frame(kDt);
  TakeSteps();
  Object& holder = *runtime.Find("Holder");
  const glm::quat turn = Transform::QuatFromEuler({0, 90, 0});
  // The position is in world space: under a Holder at x = 10, a world x of 5 becomes a local x of
  // 5 - 10 = -5.
  Object& copy = runtime.Instantiate(*runtime.Find("T"), {5, 6, 7}, turn, &holder);
  // Only the copy wakes up; the template is not disturbed.
  EXPECT_THAT(TakeSteps(), ElementsAre("T:create", "T:enable"));
  EXPECT_EQ(copy.parent(), &holder);
  // The Probe recorded this during its create step, so parent and placement were set before it.
  EXPECT_EQ(copy.GetComponent<Probe>()->positionAtCreate, glm::vec3(5, 6, 7));
  EXPECT_NEAR(copy.transform().localPosition().x, -5.0f, 1e-5f);
  // For unit quaternions a dot product of 1 means the same rotation.
  EXPECT_NEAR(glm::dot(copy.transform().rotation(), turn), 1.0f, 1e-5f);
  EXPECT_TRUE(runtime.Find("T")->activeSelf());
  EXPECT_EQ(runtime.Find("Holder/T"), &copy);
}

TEST_F(InstantiateTest, EachPrefabCopyKeepsItsReferencesToItself) {
  Build(runtime, R"({"objects": [{"name": "Holder"}]})");
  Object* first = runtime.InstantiatePrefab("Pair");
  // The first copy becomes a root and this one a child of Holder, so both ways of placing a prefab
  // are covered.
  Object* second = runtime.InstantiatePrefab("Pair", runtime.Find("Holder"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_THAT(TakeSteps(), ElementsAre("pair:create", "pair:enable", "tip:create", "tip:enable",
                                       "pair:create", "pair:enable", "tip:create", "tip:enable"));
  // The same checks run on both copies: a second copy whose references still led to the first
  // would fail here.
  for (Object* pair : {first, second}) {
    Object* tip = pair->FindChild("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(pair->tag(), "Pair");
    EXPECT_EQ(pair->GetComponent<Probe>()->target.get(), tip);
    EXPECT_EQ(pair->GetComponent<Probe>()->partner.get(), tip->GetComponent<Probe>());
    // The child refers back to its parent, so the references form a cycle that must close within
    // each copy.
    EXPECT_EQ(tip->GetComponent<Probe>()->target.get(), pair);
    EXPECT_EQ(tip->transform().localPosition(), glm::vec3(0, 1, 0));
  }
  EXPECT_EQ(second->parent(), runtime.Find("Holder"));
  EXPECT_EQ(runtime.FindAllWithTag("Pair").size(), 2u);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(InstantiateTest, AMissingPrefabIsReportedAndBuildsNothing) {
  Build(runtime, R"({"objects": [{"name": "Holder"}]})");
  EXPECT_EQ(runtime.InstantiatePrefab("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("no prefab \"Nowhere\"")) << log.entries().front().text;
  // A name that contains a path is refused as a name, with a different message from that of a
  // missing prefab.
  EXPECT_EQ(runtime.InstantiatePrefab("../scenes/First"), nullptr);
  EXPECT_TRUE(log.Contains("\"../scenes/First\" is not a prefab name"));
  // Holder is still the single root, so neither failed call left an object behind.
  EXPECT_EQ(runtime.activeScene().roots().size(), 1u);
}

TEST_F(InstantiateTest, APrefabWithAValueThatCannotBeWrittenIsRefusedWhole) {
  Build(runtime, R"({"objects": [{"name": "Holder"}]})");
  EXPECT_EQ(runtime.InstantiatePrefab("WrongValue", runtime.Find("Holder")), nullptr);
  // One fault gives one message, which names the prefab's file and the place of the value in it.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_THAT(log.entries()[0].text, HasSubstr("WrongValue.json at "));
  EXPECT_THAT(log.entries()[0].text, HasSubstr("/count: "));
  // Nothing of it became live or findable.
  EXPECT_THAT(TakeSteps(), IsEmpty());
  EXPECT_EQ(runtime.FindWithTag("Wrong"), nullptr);
  // The tag lookup skips hidden objects, so this one also rules out a half-built object left
  // hidden under Holder.
  EXPECT_EQ(runtime.FindIncludingHidden("Holder/Wrong"), nullptr);
  EXPECT_TRUE(runtime.Find("Holder")->children().empty());
}

}  // namespace
}  // namespace engine::coretest
