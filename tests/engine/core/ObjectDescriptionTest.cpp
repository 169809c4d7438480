// The object's own descriptions, "Object" and "Transform", in the one registry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/SceneText.h"

namespace engine {
namespace {

using kestrel::test::NoRefs;

TEST(ObjectDescriptionTest, EveryObjectCarriesItsOwnDescriptions) {
  Runtime runtime;
  Object& box = runtime.CreateObject("Box");
  const TypeInfo* object = TypeRegistry::Instance().Find("Object");
  const TypeInfo* transform = TypeRegistry::Instance().Find("Transform");
  ASSERT_TRUE(object && transform);
  EXPECT_FALSE(object->create);  // never made from data
  EXPECT_FALSE(transform->create);
  // Binds the description to this one object. The result can be empty, so it is tested before it
  // is dereferenced for reads and writes.
  const auto subject = transform->on(box);
  ASSERT_TRUE(subject);
  NoRefs refs;
  // A write answers with an error text, and the empty string means success.
  EXPECT_EQ(transform->FindField("position")->write(*subject, {1, 2, 3}, refs), "");
  EXPECT_EQ(box.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(transform->FindField("localScale")->read(*subject), nlohmann::json({1.0f, 1.0f, 1.0f}));

  const auto self = object->on(box);
  ASSERT_TRUE(self);
  // Arguments are passed by pointer, so the value needs a variable of its own whose address can be
  // taken.
  const nlohmann::json off = false;
  EXPECT_EQ(object->FindMethod("SetActive")->call(*self, &off, &refs), "");
  EXPECT_FALSE(box.activeSelf());
  EXPECT_EQ(object->FindField("activeInHierarchy")->read(*self), false);
  // This field can be read but not set: the write must answer with some error text.
  EXPECT_NE(object->FindField("activeInHierarchy")->write(*self, true, refs), "");
  EXPECT_EQ(object->FindField("name")->write(*self, "Crate", refs), "");
  EXPECT_EQ(box.name(), "Crate");
}

TEST(ObjectDescriptionTest, AScenePuttingThemAmongComponentsIsRefused) {
  Runtime runtime;
  // The runtime's configuration supplies the prefab folder.
  SceneLoader loader(runtime.config().contentDir / "prefabs");
  for (const char* type : {"Object", "Transform"}) {
    SCOPED_TRACE(type);
    std::string error;
    // One object "A" with a single component entry. The object list is spelled with array()
    // because nlohmann json can read a braced list of pairs as an object.
    const auto root = nlohmann::json{
        {"objects", nlohmann::json::array({{{"name", "A"}, {"components", {{{"type", type}}}}}})}};
    EXPECT_FALSE(loader.LoadJson("Test", root, "Test.json", error));
    // Both names are in the registry, as the test above shows, yet the loader must answer as if it
    // did not know them.
    EXPECT_NE(error.find(std::string("unknown component type \"") + type + "\""), std::string::npos)
        << error;
  }
}

}  // namespace
}  // namespace engine
