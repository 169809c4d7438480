// Finds by tag through the runtime's index: the same answers as a walk of the scene in
// scene order, kept right through every change to the tree, at a cost that does not grow
// with the size of the scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

class TagIndexTest : public CoreTest {
 public:  // the table of changes reaches in
  TagIndexTest() {
    Build(runtime, R"({"objects": [
      {"name": "A", "tag": "T", "children": [{"name": "A1", "tag": "T"}]},
      {"name": "B", "tag": "T", "active": false},
      {"name": "C", "tag": "Other"},
      {"name": "D", "tag": "T"}]})");
  }
  // The reference answer: a walk of the whole scene.
  std::vector<std::string> Walk(std::string_view tag) const {
    std::vector<std::string> paths;
    runtime.ForEachObject(
        [&](Object& o) {
          if (o.tag() == tag) paths.push_back(o.Path());
        },
        false);
    return paths;
  }
  std::vector<std::string> Found(std::string_view tag) const {
    std::vector<std::string> paths;
    for (Object* o : runtime.FindAllWithTag(tag)) paths.push_back(o->Path());
    const Object* first = runtime.FindWithTag(tag);
    EXPECT_EQ(first ? first->Path() : "", paths.empty() ? "" : paths.front()) << tag;
    return paths;
  }
  Object& Obj(std::string_view path) { return *runtime.FindIncludingHidden(path); }
  Runtime runtime{FixtureConfig()};
};

TEST_F(TagIndexTest, FindsAgreeWithAWalkOfTheSceneAfterEveryChange) {
  struct Change {
    const char* what;
    std::function<void(TagIndexTest&)> make;
  };
  const Change changes[] = {
      {"nothing", [](TagIndexTest&) {}},
      {"hide the first", [](TagIndexTest& t) { t.Obj("A").SetActive(false); }},
      {"show a later one", [](TagIndexTest& t) { t.Obj("B").SetActive(true); }},
      {"re-tag", [](TagIndexTest& t) { t.Obj("C").SetTag("T"); }},
      {"re-tag away", [](TagIndexTest& t) { t.Obj("D").SetTag("Gone"); }},
      {"re-parent in front", [](TagIndexTest& t) { t.Obj("D").SetParent(&t.Obj("A")); }},
      {"show again", [](TagIndexTest& t) { t.Obj("A").SetActive(true); }},
      {"create", [](TagIndexTest& t) { t.runtime.CreateObject("E").SetTag("T"); }},
      {"copy", [](TagIndexTest& t) { t.runtime.Instantiate(t.Obj("A")); }},
      {"remove", [](TagIndexTest& t) { t.runtime.Destroy(t.Obj("A")); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make(*this);
    for (const char* tag : {"T", "Other", "Gone", "None"}) EXPECT_EQ(Found(tag), Walk(tag)) << tag;
    Frames(runtime, 1, kDt);  // the order is cached between changes: both states are checked
    for (const char* tag : {"T", "Other", "Gone", "None"}) EXPECT_EQ(Found(tag), Walk(tag)) << tag;
  }
  // The copy (with its child) came last; the original is gone.
  EXPECT_THAT(Found("T"), ::testing::ElementsAre("B", "C", "E", "A", "A/A1"));
}

TEST_F(TagIndexTest, ObjectsOfAnUnloadedSceneAreNoLongerFound) {
  Build(runtime, R"({"objects": [{"name": "Z", "tag": "Other"}]})");
  EXPECT_EQ(Found("T"), std::vector<std::string>{});
  EXPECT_THAT(Found("Other"), ::testing::ElementsAre("Z"));
}

TEST_F(TagIndexTest, EachStartStepFindingByTagCostsAboutOneLookNotTheWholeScene) {
  constexpr int kCount = 3000;
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Controller"}, {"tag", "GameController"}});
  for (int i = 0; i < kCount; ++i)
    objects.push_back({{"name", "Coin"}, {"tag", "Coin"}, {"components", {{{"type", "Probe"}}}}});
  std::string error;
  SceneLoader loader(ContentDir() / "prefabs");
  auto data = loader.LoadJson("Coins", {{"objects", objects}}, "coins.json", error);
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(runtime.LoadSceneData(data));
  int found = 0;
  runtime.ForEachObject([&](Object& o) {
    if (auto* probe = o.GetComponent<Probe>())
      probe->atStart = [&](Probe& p) {
        found += p.runtime().FindWithTag("GameController") != nullptr;
        found += p.runtime().FindWithTag("Missing") != nullptr;
      };
  });
  const uint64_t before = runtime.tagFindVisits();
  Frames(runtime, 1, kDt);
  EXPECT_EQ(found, kCount);
  EXPECT_LE(runtime.tagFindVisits() - before, uint64_t(kCount) * 2);
}

}  // namespace
}  // namespace engine::coretest
