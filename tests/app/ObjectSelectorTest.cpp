/*
 * Checks how a selector text is turned into one object of a loaded scene, either by name or path,
 * or by component type after an "@". Every test starts from the same small scene, where a name
 * occurs twice and the first slider is hidden. FieldPath is tried on top of the selector, since
 * its first part is one, and failed lookups are compared by their message.
 */
#include "app/ObjectSelector.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/FieldPath.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Slider.h"
#include "tests/support/SceneText.h"

namespace app {
namespace {

class ObjectSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first slider sits on a hidden object, after an object of the same name.
    kestrel::test::BuildSceneText(runtime, R"({"objects": [
      {"name": "Bar", "components": [{"type": "Camera"}]},
      {"name": "Panel", "active": false, "children": [
        {"name": "Bar", "components": [{"type": "Slider", "value": 0.25}]}
      ]},
      {"name": "Other", "components": [{"type": "Slider", "value": 0.75}]}
    ]})",
                                  runtime.config().contentDir / "prefabs");
  }
  engine::Runtime runtime;
};

TEST_F(ObjectSelectorTest, ATypeNamesTheFirstObjectCarryingItHiddenOnesIncluded) {
  std::string error;
  engine::Object* found = ObjectSelector::Find(runtime, "@Slider", error);
  ASSERT_TRUE(found) << error;
  // Scene order decides, not visibility: the slider under the inactive Panel comes before the
  // visible one on Other.
  EXPECT_EQ(found->Path(), "Panel/Bar");

  FieldPath path;
  // The path reads as selector, component type, field, so "Slider" appears twice with different
  // roles.
  ASSERT_TRUE(path.Parse("@Slider.Slider.value", error)) << error;
  nlohmann::json value;
  ASSERT_TRUE(path.Read(runtime, value, error)) << error;
  EXPECT_FLOAT_EQ(value.get<float>(), 0.25f);
  // The write looks the object up again from the path. Checking through the earlier pointer shows
  // that both lookups reach the same slider.
  ASSERT_TRUE(path.Write(runtime, 0.5f, error)) << error;
  EXPECT_FLOAT_EQ(found->GetComponent<engine::Slider>()->value, 0.5f);
}

TEST_F(ObjectSelectorTest, NamesStillFindByNameAndMissesSayWhat) {
  struct Case {
    const char* selector;
    const char* path;   // found, or nullptr
    const char* error;  // when not found
  };
  // "Bar" alone gives the top-level object because it comes before Panel/Bar. A misspelt type and
  // a known type that no object carries get different messages.
  const Case cases[] = {
      {"Bar", "Bar", ""},
      {"Panel/Bar", "Panel/Bar", ""},
      {"@Camera", "Bar", ""},
      {"@Slidr", nullptr, "\"Slidr\" is not a component type"},
      {"@Light", nullptr, "no object carries a Light in scene \"Test\""},
      {"Nothing", nullptr, "no object named \"Nothing\" in scene \"Test\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    std::string error;
    engine::Object* found = ObjectSelector::Find(runtime, c.selector, error);
    if (c.path) {
      ASSERT_TRUE(found) << error;
      EXPECT_EQ(found->Path(), c.path);
    } else {
      EXPECT_FALSE(found);
      EXPECT_EQ(error, c.error);
    }
  }
}

}  // namespace
}  // namespace app
