/*
 * Reads and writes values in a live scene through text paths, and checks the messages for paths or
 * values that do not fit. The fixture builds a small scene for every test, so a write in one
 * cannot affect another. Its two helpers parse the path, apply it to the runtime and fold a
 * failure into the returned value, so a test can compare a result or a message in one line.
 */
#include "app/FieldPath.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/LifecycleProbe.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/SceneText.h"

namespace app {
namespace {

class FieldPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Card is active itself under an inactive Panel, which separates active from
    // activeInHierarchy. The dot in "Two.Words" forces a quoted name in paths.
    kestrel::test::BuildSceneText(runtime, R"({"objects": [
      {"name": "Hero", "tag": "Player", "position": [1, 2, 3],
       "components": [{"type": "LifecycleProbe", "label": "hero", "updates": 4}]},
      {"name": "Panel", "active": false, "children": [
        {"name": "Card", "position": [0, 1, 0]}]},
      {"name": "Two.Words", "components": [{"type": "LifecycleProbe", "label": "dotted"}]}
    ]})",
                                  runtime.config().contentDir / "prefabs");
  }

  /// The value at `text`, or the error as a string.
  nlohmann::json Read(const std::string& text) {
    FieldPath path;
    std::string error;
    nlohmann::json value;
    // Read runs only if the parse succeeded, so the error comes from the first step that failed.
    if (!path.Parse(text, error) || !path.Read(runtime, value, error)) return "error: " + error;
    return value;
  }
  // Returns an empty string on success, so a failed comparison prints the message.
  std::string Write(const std::string& text, const nlohmann::json& value) {
    FieldPath path;
    std::string error;
    if (path.Parse(text, error) && path.Write(runtime, value, error)) return "";
    return error;
  }

  engine::Runtime runtime;
};

TEST_F(FieldPathTest, ComponentsTheObjectAndItsTransformReadThroughOneRegistry) {
  EXPECT_EQ(Read("Hero.LifecycleProbe.label"), "hero");
  EXPECT_EQ(Read("Hero.LifecycleProbe.updates"), 4);
  EXPECT_EQ(Read("Hero.active"), true);
  EXPECT_EQ(Read("Hero.Object.tag"), "Player");
  EXPECT_EQ(Read("Hero.name"), "Hero");
  EXPECT_EQ(Read("Panel/Card.active"), true);
  EXPECT_EQ(Read("Panel/Card.activeInHierarchy"), false);
  EXPECT_EQ(Read("Hero.transform.position"), nlohmann::json::array({1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(Read("Hero.Transform.position.z"), 3.0f);
  // An element can be named by letter or by index from 0, so 1 is y.
  EXPECT_EQ(Read("Panel/Card.transform.localPosition.1"), 1.0f);
  EXPECT_EQ(Read("\"Two.Words\".LifecycleProbe.label"), "dotted");
  // Two objects carry this component; the expected answer is Hero, the earlier one in the scene.
  EXPECT_EQ(Read("@LifecycleProbe.name"), "Hero");
}

TEST_F(FieldPathTest, WritesReachTheObjectAndOneElementKeepsTheRest) {
  // Only y changes: 1, 2, 3 becomes 1, 7, 3.
  EXPECT_EQ(Write("Hero.transform.position.y", 7), "");
  EXPECT_EQ(Read("Hero.transform.position"), nlohmann::json::array({1.0f, 7.0f, 3.0f}));
  EXPECT_EQ(Write("Panel.active", true), "");
  EXPECT_EQ(Read("Panel/Card.activeInHierarchy"), true);
  EXPECT_EQ(Write("Hero.tag", "Enemy"), "");
  // Looks at the object directly, so a write that only the path reader could see would fail here.
  EXPECT_TRUE(runtime.Find("Hero")->CompareTag("Enemy"));
  EXPECT_EQ(Write("Hero.LifecycleProbe.label", "renamed"), "");
  EXPECT_EQ(runtime.Find("Hero")->GetComponent<LifecycleProbe>()->label, "renamed");
}

TEST_F(FieldPathTest, MistakesSayWhatIsWrong) {
  struct Case {
    const char* path;
    // Because null selects a read, this table cannot test writing a null.
    nlohmann::json value;  // null: read
    const char* error;
  };
  // The value 1e300 fits a double but not a float, whose largest value is about 3.4e38.
  const Case cases[] = {
      {"Hero", nullptr, "expected OBJECT.Component.field"},
      {"\"Hero.active", nullptr, "a quote is not closed"},
      {"Hero.LifecycleProbe", nullptr, "names no field"},
      {"Hero.transform.position.q", nullptr, "\"q\" in Hero.transform.position.q is not x, y"},
      {"Nobody.active", nullptr, "no object named \"Nobody\""},
      {"Panel.LifecycleProbe.label", nullptr, "\"Panel\" has no component LifecycleProbe"},
      {"Hero.Nothing.field", nullptr, "\"Hero\" has no component Nothing"},
      {"Hero.LifecycleProbe.nothing", nullptr, "LifecycleProbe has no field \"nothing\""},
      {"Hero.transform.rotation", nullptr, "Transform has no field \"rotation\""},
      {"Hero.transform.position.7", nullptr, "no element 7"},
      {"Hero.active", 3, "Hero.active: expected true or false"},
      {"Hero.activeInHierarchy", false, "is read-only"},
      {"Hero.transform.position", "up", "expected an array of 3 numbers"},
      {"Hero.transform.position", nlohmann::json::array({1e300, 0, 0}), "too large for a game"},
      {"Hero.LifecycleProbe.updates", 2.5, "expected a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string error =
        c.value.is_null() ? Read(c.path).get<std::string>() : Write(c.path, c.value);
    // Matches part of the message, since Read puts "error: " in front and the full text may say
    // more.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace app
