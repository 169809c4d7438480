// A prefab or grid cell used many times is read once: every copy still gets its own ids,
// references, placement and overrides, and a prefab file that changed is read anew.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes small prefabs and a scene to a temporary folder, loads them with SceneLoader and inspects
// the resulting object specs without running a scene. Using one prefab in several places must give
// copies that share no ids, references, positions or overrides. The later tests change a prefab
// file between loads, or use one prefab at two depths, to show that an earlier read does not hide
// a new text or a nesting error. All loads go through the fixture's Load, which rewrites the same
// scene file each time.
constexpr const char* kLeaf =
    R"({"name": "Leaf", "components": [{"type": "Probe", "speed": 2}], "children": [{"name": "Bud"}]})";
// Ids inside, so each instance's references must be told apart.
constexpr const char* kPair = R"({"id": "a", "name": "A",
  "components": [{"type": "Probe", "partner": {"ref": "b"}}],
  "children": [{"id": "b", "name": "B", "components": [{"type": "Probe", "partner": {"ref": "a"}}]}]})";
// An unnamed pair inside: its numbered ids differ for every holder.
constexpr const char* kHolder =
    R"({"name": "Holder", "children": [{"prefab": "Pair"}, {"prefab": "Leaf"}]})";

class ScenePrefabReuseTest : public ::testing::Test {
 protected:
  ScenePrefabReuseTest() {
    TempFolder::Write(folder / "prefabs/Leaf.json", kLeaf);
    TempFolder::Write(folder / "prefabs/Pair.json", kPair);
    TempFolder::Write(folder / "prefabs/Holder.json", kHolder);
  }
  // The argument is the JSON list for "objects". A fresh loader is made for every call. A null
  // result must come with a message, but error is not emptied first, so a test that compares
  // messages from two loads has to clear it in between.
  std::shared_ptr<const SceneData> Load(const std::string& objects) {
    TempFolder::Write(folder / "scene.json", R"({"objects": )" + objects + "}");
    SceneLoader loader(folder / "prefabs");
    auto data = loader.LoadFile("S", folder / "scene.json", error);
    EXPECT_TRUE(data || !error.empty());
    return data;
  }
  // Speed of the object's first component as the scene data holds it, or 0 when the data does not
  // set it. The object must have a component, since at(0) throws otherwise.
  static double Speed(const ObjectSpec& o) {
    const auto& fields = *o.components.at(0).fields;
    return fields.contains("speed") ? fields["speed"].get<double>() : 0.0;
  }
  static std::string Partner(const ObjectSpec& o) {
    return (*o.components.at(0).fields)["partner"]["ref"].get<std::string>();
  }

  TempFolder folder{"prefab-reuse"};
  std::string error;
};

TEST_F(ScenePrefabReuseTest, EveryInstanceKeepsItsOwnIdsReferencesAndOverrides) {
  const auto data = Load(R"([{"prefab": "Holder"}, {"prefab": "Holder"},
    {"prefab": "Leaf", "override": {"Probe": {"speed": 5}}}, {"prefab": "Leaf"},
    {"prefab": "Pair", "id": "mine"}])");
  ASSERT_NE(data, nullptr) << error;
  ASSERT_EQ(data->roots.size(), 5u);
  std::set<std::string> pairIds;
  for (int h = 0; h < 2; ++h) {
    const ObjectSpec& pair = data->roots[h].children.at(0);
    const ObjectSpec& b = pair.children.at(0);
    // The pair's two objects refer to each other. Each reference must lead to the id inside the
    // same copy; a shared read would point both holders at one pair.
    EXPECT_EQ(Partner(pair), b.id);
    EXPECT_EQ(Partner(b), pair.id);
    // The insertion reports false for an id seen before, so this fails if both holders contain the
    // same pair id.
    EXPECT_TRUE(pairIds.insert(pair.id).second) << pair.id;
    EXPECT_EQ(Speed(data->roots[h].children.at(1)), 2.0);
  }
  EXPECT_EQ(Speed(data->roots[2]), 5.0);
  EXPECT_EQ(Speed(data->roots[3]), 2.0) << "an override stays with its own instance";
  // The id given at the use replaces the prefab's own "a", and the ids inside are put beneath it:
  // "b" becomes "mine/b". References in both directions follow.
  EXPECT_EQ(data->roots[4].id, "mine");
  EXPECT_EQ(Partner(data->roots[4]), "mine/b");
  EXPECT_EQ(Partner(data->roots[4].children.at(0)), "mine");
}

TEST_F(ScenePrefabReuseTest, GridCellsAreEachPlacedAndNamedApart) {
  const auto data = Load(R"([{"grid": {"origin": [1, 0, 0], "step": [2, 0, 3],
    "rows": ["LT", "HL", ".H"], "cells": {"L": "Leaf", "H": {"prefab": "Holder"},
    "T": {"id": "t", "name": "Tree", "components": [{"type": "Probe", "speed": 7}]}}}}])");
  ASSERT_NE(data, nullptr) << error;
  std::vector<std::string> names, ids;
  std::vector<float> xs, zs;
  for (const auto& o : data->roots) {
    names.push_back(o.name);
    ids.push_back(o.id);
    xs.push_back(o.position.x);
    zs.push_back(o.position.z);
  }
  // Cells are read row by row, and "." leaves its place empty. A cell stands at x = 1 + 2 * column
  // and z = 3 * row, so the "H" in the last row, at row 2 and column 1, lands at x 3 and z 6.
  EXPECT_THAT(names, ElementsAre("Leaf", "Tree", "Holder", "Leaf", "Holder"));
  EXPECT_THAT(xs, ElementsAre(1.0f, 3.0f, 1.0f, 3.0f, 3.0f));
  EXPECT_THAT(zs, ElementsAre(0.0f, 0.0f, 3.0f, 3.0f, 6.0f));
  // An id written in a cell gets its row and column added, so repeated cells stay apart: the tree
  // is in row 0, column 1.
  EXPECT_EQ(ids[1], "t@0,1");
  EXPECT_EQ(Speed(data->roots[1]), 7.0);
  // Positions 2 and 4 are the two holders. The pair in each has an id that begins with its own
  // holder's.
  for (size_t h : {2u, 4u}) {
    const ObjectSpec& pair = data->roots[h].children.at(0);
    EXPECT_EQ(Partner(pair), pair.children.at(0).id);
    EXPECT_THAT(pair.id, HasSubstr(ids[h] + "/"));
  }
  EXPECT_NE(ids[2], ids[4]);
}

TEST_F(ScenePrefabReuseTest, AChangedPrefabFileIsReadAgainEvenAtTheSameSize) {
  auto data = Load(R"([{"prefab": "Leaf"}])");
  ASSERT_NE(data, nullptr) << error;
  EXPECT_EQ(Speed(data->roots[0]), 2.0);
  std::string changed = kLeaf;
  // The text replaced is 10 characters long and so is the new one. The file size stays the same
  // and only the content tells the change.
  changed.replace(changed.find("\"speed\": 2"), 10, "\"speed\": 3");
  TempFolder::Write(folder / "prefabs/Leaf.json", changed);
  data = Load(R"([{"prefab": "Leaf"}])");
  ASSERT_NE(data, nullptr) << error;
  EXPECT_EQ(Speed(data->roots[0]), 3.0);
  // The good read from before must not stand in for a file that is now broken.
  TempFolder::Write(folder / "prefabs/Leaf.json", R"({"name": "Leaf", "colour": 1})");
  EXPECT_EQ(Load(R"([{"prefab": "Leaf"}])"), nullptr);
  EXPECT_THAT(error, HasSubstr("Leaf.json at /colour: unknown key"));
}

TEST_F(ScenePrefabReuseTest, APrefabReadHighUpStillMeetsTheNestingLimitDeepDown) {
  // The leaf's reference stands so deep that its bud is one object level too many.
  std::string chain = R"({"prefab": "Leaf"})";
  // With 63 objects around it the leaf is at level 64, and its child "Bud" would be at level 65.
  for (int level = 0; level < 63; ++level) chain = R"({"children": [)" + chain + "]}";
  Load("[" + chain + "]");
  const std::string alone = error;
  EXPECT_THAT(alone, HasSubstr("Leaf.json at /children/0: objects nested too deeply"));
  error.clear();
  // Here the leaf is first used at the top, where it fits, and then at the bottom of the chain.
  // Reusing that first read must not skip the depth check, so the message has to equal the one
  // from the chain alone.
  Load(R"([{"prefab": "Leaf"}, )" + chain + "]");
  EXPECT_EQ(error, alone);
}

}  // namespace
}  // namespace engine
