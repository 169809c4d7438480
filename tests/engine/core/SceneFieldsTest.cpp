// Scene values of every kind of field, as read into components and written back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;

// Builds a scene from inline JSON and checks the conversion between scene values and the typed
// fields of a Probe component in both directions. The first test goes from JSON into fields,
// including fields the scene leaves out. The second goes back through the type's field table,
// where each field's read function turns the live value into JSON again. Both use the runtime held
// by the fixture, which must be built before a probe can be looked up by its object's name.
class SceneFieldsTest : public CoreTest {
 protected:
  Runtime runtime{FixtureConfig()};
};

TEST_F(SceneFieldsTest, EveryKindOfFieldReadsFromTheScene) {
  Build(runtime, R"({"objects": [
    {"id": "other", "name": "Other", "components": [{"type": "Probe", "label": "o"}]},
    {"name": "All", "components": [{"type": "Probe",
      "label": "all", "speed": 2.5, "weight": 0.1, "count": -7, "small": -128,
      "positive": 4000000000, "flag": true, "mood": 2, "size2": [1, 2], "offset": [1, 2, 3],
      "tint": [0.1, 0.2, 0.3, 0.4], "turn": [0, 90, 0], "target": {"ref": "other"},
      "partner": {"ref": "other"}, "numbers": [3, 1, 2], "words": ["x", ""],
      "targets": [{"ref": "other"}, null], "onPoke": []}]},
    {"name": "Defaults", "components": [{"type": "Probe", "count": 4.0, "target": null}]}]})");
  Probe& all = ProbeOn(runtime, "All");
  Object& other = *runtime.Find("Other");
  EXPECT_EQ(all.label, "all");
  EXPECT_EQ(all.speed, 2.5f);
  EXPECT_EQ(all.weight, 0.1);
  EXPECT_EQ(all.count, -7);
  EXPECT_EQ(all.small, -128);
  // 4000000000 lies above 2147483647, the largest signed 32-bit value, so reading it through a
  // signed int would fail here.
  EXPECT_EQ(all.positive, 4000000000u);
  EXPECT_TRUE(all.flag);
  EXPECT_EQ(all.mood, Mood::Eager);
  EXPECT_EQ(all.size2, glm::vec2(1, 2));
  EXPECT_EQ(all.offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(all.tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  const glm::vec3 forward = all.turn * glm::vec3(0, 0, 1);  // 90 degrees about y: +x
  EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-6f);
  EXPECT_EQ(all.target.get(), &other);
  // The scene reference names an object, but this field points at a component, so the reference
  // resolves to the Probe on that object.
  EXPECT_EQ(all.partner.get(), other.GetComponent<Probe>());
  EXPECT_THAT(all.numbers, ElementsAre(3, 1, 2));
  EXPECT_THAT(all.words, ElementsAre("x", ""));
  // The null item still takes a place in the list, as an empty reference, so positions match the
  // scene's.
  ASSERT_EQ(all.targets.size(), 2u);
  EXPECT_EQ(all.targets[0].get(), &other);
  EXPECT_FALSE(all.targets[1]);
  EXPECT_TRUE(all.onPoke.empty());

  // Fields the scene leaves out keep their construction values; whole floats fit ints.
  Probe& defaults = ProbeOn(runtime, "Defaults");
  EXPECT_EQ(defaults.count, 4);
  EXPECT_EQ(defaults.speed, 1.0f);
  EXPECT_EQ(defaults.tint, glm::vec4(1.0f));
  EXPECT_FALSE(defaults.target);
}

TEST_F(SceneFieldsTest, FieldsWrittenBackReadAsTheSameValues) {
  Build(runtime, R"({"objects": [{"id": "a", "name": "A", "children": [{"name": "B"}],
    "components": [{"type": "Probe", "label": "all", "speed": 0.1, "count": 3, "flag": true,
      "mood": 2, "offset": [1, 2, 3], "turn": [10, 20, 30], "numbers": [1, 2],
      "words": ["w"], "target": {"ref": "a"},
      "onPoke": [{"target": {"ref": "a"}, "component": "Object", "method": "SetActive",
                  "argument": false}]}]}]})");
  const Probe& probe = ProbeOn(runtime, "A");
  const TypeInfo& type = Probe::StaticType();
  // Looks the field up by name and converts its current value to JSON. The lookup's result is used
  // directly, so the name must be one Probe registers.
  auto read = [&](const char* field) { return type.FindField(field)->read(probe); };
  EXPECT_EQ(read("label"), "all");
  // Compared as float: 0.1f widened to double is about 0.1000000015, which is not equal to the
  // double 0.1.
  EXPECT_EQ(read("speed").get<float>(), 0.1f);
  EXPECT_EQ(read("count"), 3);
  EXPECT_EQ(read("flag"), true);
  EXPECT_EQ(read("mood"), 2);
  EXPECT_EQ(read("offset"), nlohmann::json::parse("[1.0, 2.0, 3.0]"));
  EXPECT_EQ(read("numbers"), nlohmann::json::parse("[1, 2]"));
  EXPECT_EQ(read("words"), nlohmann::json::parse(R"(["w"])"));
  // The object has the id "a" and the name "A"; the reference written back carries the name, not
  // the scene's id.
  EXPECT_EQ(read("target"), nlohmann::json::parse(R"({"ref": "A"})"));
  EXPECT_EQ(read("partner"), nullptr);
  EXPECT_EQ(read("onPoke"), nlohmann::json::parse(R"([{"target": {"ref": "A"},
    "component": "Object", "method": "SetActive", "argument": false}])"));
  const nlohmann::json turn = read("turn");  // Euler degrees, as the scene wrote them
  ASSERT_EQ(turn.size(), 3u);
  // The angles pass through a stored rotation and back, so they return only to within rounding.
  EXPECT_NEAR(turn[0].get<float>(), 10.0f, 1e-3f);
  EXPECT_NEAR(turn[1].get<float>(), 20.0f, 1e-3f);
  EXPECT_NEAR(turn[2].get<float>(), 30.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::coretest
