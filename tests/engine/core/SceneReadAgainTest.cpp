// A scene file read before is not read again while its text and its prefabs' texts are
// unchanged; any change to either, a name given to it or a problem is read afresh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;
using ::testing::HasSubstr;

// Loads one scene file repeatedly and compares the returned pointers and contents to tell a reused
// result from a new read. A load with the same name and the same scene and prefab texts returns
// the very same object. A changed scene, a changed or removed prefab, or another name gives a new
// result. Failures are not remembered.
constexpr const char* kScene = R"({"objects": [{"prefab": "Leaf"}, {"name": "Plain"}]})";
constexpr const char* kLeaf = R"({"name": "Leaf", "components": [{"type": "Probe", "speed": 2}]})";

class SceneReadAgainTest : public ::testing::Test {
 protected:
  SceneReadAgainTest() {
    TempFolder::Write(folder / "prefabs/Leaf.json", kLeaf);
    TempFolder::Write(folder / "scene.json", kScene);
  }
  // Each call makes its own loader, so a result shared between calls is kept outside the loader
  // object. Emptying error first ensures that a message read afterwards belongs to this call.
  std::shared_ptr<const SceneData> Load(const std::string& name = "S") {
    error.clear();
    SceneLoader loader(folder / "prefabs");
    return loader.LoadFile(name, folder / "scene.json", error);
  }

  TempFolder folder{"scene-read-again"};
  std::string error;
};

TEST_F(SceneReadAgainTest, TheSameTextsGiveTheSceneReadBefore) {
  const auto first = Load();
  ASSERT_NE(first, nullptr) << error;
  // Compares pointers, not contents: an equal scene read a second time would fail.
  EXPECT_EQ(Load(), first);
  // Another name for the same file is another scene.
  const auto other = Load("T");
  ASSERT_NE(other, nullptr) << error;
  EXPECT_NE(other, first);
  EXPECT_EQ(other->name, "T");
  // Loading the file as "T" did not push out the result kept for "S".
  EXPECT_EQ(Load(), first);
}

TEST_F(SceneReadAgainTest, AChangedSceneOrPrefabIsReadAfresh) {
  const auto first = Load();
  ASSERT_NE(first, nullptr) << error;
  TempFolder::Write(folder / "scene.json",
                    R"({"objects": [{"prefab": "Leaf"}, {"name": "Other"}]})");
  const auto scene = Load();
  ASSERT_NE(scene, nullptr) << error;
  EXPECT_EQ(scene->roots.at(1).name, "Other");

  std::string leaf = kLeaf;
  // The scene file is unchanged since the last load, and the new name has the same length, so only
  // the prefab's text can reveal the difference.
  leaf.replace(leaf.find("\"Leaf\""), 6, "\"Twig\"");
  TempFolder::Write(folder / "prefabs/Leaf.json", leaf);
  const auto prefab = Load();
  ASSERT_NE(prefab, nullptr) << error;
  EXPECT_EQ(prefab->roots.at(0).name, "Twig");

  // A removed prefab counts as a change too, so the kept scene is not returned.
  std::filesystem::remove(folder / "prefabs/Leaf.json");
  EXPECT_EQ(Load(), nullptr);
  EXPECT_THAT(error, HasSubstr("no prefab \"Leaf\""));
}

TEST_F(SceneReadAgainTest, AFailedReadIsNotKeptAndSaysItsProblemEachTime) {
  TempFolder::Write(folder / "scene.json", R"({"objects": [{"prefab": "Missing"}]})");
  // The second round shows that the message is produced again, since Load empties it each time.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Load(), nullptr);
    EXPECT_THAT(error, HasSubstr("no prefab \"Missing\""));
  }
  // The scene text stays the same; adding the prefab it lacked is enough for the next load to
  // succeed.
  TempFolder::Write(folder / "prefabs/Missing.json", R"({"name": "Found"})");
  const auto found = Load();
  ASSERT_NE(found, nullptr) << error;
  EXPECT_EQ(found->roots.at(0).name, "Found");
}

}  // namespace
}  // namespace engine
