// Hostile scene and prefab files: refused with the file, the place and the problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LoadOperation.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

using coretest::ContentDir;
using ::testing::HasSubstr;

std::filesystem::path Hostile(const std::string& name) {
  return std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "hostile" / name;
}

// Wraps inner in depth pairs of brackets, so Nested(2) gives [[1]] and each pair is one level for
// the reader to count. The depth must not be negative, because the cast to size_t would turn it
// into a huge length.
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

TEST(SceneReaderLimitsTest, ReproducersAreRefusedWithFileAndPlace) {
  struct Case {
    const char* file;
    const char* pointer;  // where the problem is; empty when the reader gives no place
    const char* problem;
  };
  const Case cases[] = {
      {"scene-number-overflow.json", "", "number overflow"},
      {"scene-deep-settings.json", " at /settings/ambient/0/0/0/0",
       "nested deeper than 256 levels"},
      {"scene-deep-field.json", " at /objects/0/components/0/fieldOfView/0/0/0",
       "nested deeper than 256 levels"},
      {"scene-deep-at.json", " at /objects/0/components/0/fieldOfView/0/0/0",
       "nested deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SceneLoader loader(ContentDir() / "prefabs");
    std::string error;
    // An exception escaping from LoadFile would fail the test; a refusal has to come back as a
    // null scene with the reason in error.
    EXPECT_EQ(loader.LoadFile("Hostile", Hostile(c.file), error), nullptr);
    // The place has to follow the file's full path directly. With an empty pointer only the path
    // is compared, so the overflow case says nothing about a place.
    EXPECT_THAT(error, ::testing::StartsWith(Hostile(c.file).string() + c.pointer));
    EXPECT_THAT(error, HasSubstr(c.problem));
  }
}

TEST(SceneReaderLimitsTest, NestingUpToTheLimitIsReadAndOneLevelMoreIsNot) {
  // The scene's own object and list take two levels; settings hold the rest.
  const int inside = SceneLoader::kMaxNesting - 2;
  SceneLoader loader(ContentDir() / "prefabs");
  std::string error;
  // At a limit of 256, inside is 254: the root object is level 1, settings is level 2, and the
  // arrays fill levels 3 to 256.
  const auto fits =
      nlohmann::json::parse(R"({"objects": [], "settings": {"x": )" + Nested(inside) + "}}");
  EXPECT_NE(loader.LoadJson("Deep", fits, "deep.json", error), nullptr) << error;
  const auto deeper =
      nlohmann::json::parse(R"({"objects": [], "settings": {"x": )" + Nested(inside + 1) + "}}");
  EXPECT_EQ(loader.LoadJson("Deep", deeper, "deep.json", error), nullptr);
  // The slash after x shows that the place lies inside the nested arrays, not at the setting that
  // holds them.
  EXPECT_THAT(error, HasSubstr("deep.json at /settings/x/"));
}

TEST(SceneReaderLimitsTest, APrefabWithANumberBeyondADoubleIsRefusedNotThrown) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "prefabs");
  // The largest double is about 1.8e308, so the parser reports -1e400 as an overflow instead of
  // giving a value.
  TempFolder::Write(folder / "prefabs/Huge.json",
                    R"({"name": "Huge", "position": [-1e400, 0, 0]})");
  TempFolder::Write(folder / "scene.json", R"({"objects": [{"prefab": "Huge"}]})");
  SceneLoader loader(folder / "prefabs");
  std::string error;
  // The scene file itself is well formed. The bad number is met only through its prefab reference,
  // which is why the error must name Huge.json.
  EXPECT_EQ(loader.LoadFile("S", folder / "scene.json", error), nullptr);
  EXPECT_THAT(error, HasSubstr("Huge.json"));
  EXPECT_THAT(error, HasSubstr("number overflow"));
  // Asking for the prefab by itself fails too, so the earlier attempt has left no usable prefab
  // behind.
  EXPECT_FALSE(loader.LoadPrefab("Huge", error).has_value());
}

TEST(SceneReaderLimitsTest, MessagesQuoteBytesOfTheFileEscaped) {
  SceneLoader loader(ContentDir() / "prefabs");
  std::string error;
  // The parser decodes the JSON escape to a single 0x1b byte in the key. The message must spell
  // that byte as the four characters \x1b, and the raw byte must not appear in it.
  const auto root = nlohmann::json::parse("{\"objects\": [], \"\\u001b[31mred\": 1}");
  EXPECT_EQ(loader.LoadJson("S", root, "s.json", error), nullptr);
  EXPECT_THAT(error, HasSubstr("unknown key \"\\x1b[31mred\""));
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

// Hands the operation out through load before the first wait, and sets resumed only after the wait
// is over. The coroutine keeps just the pointers, so what they point at must outlive it.
Routine LoadAndWait(Runtime& runtime, std::shared_ptr<LoadOperation>* load, bool* resumed) {
  *load = runtime.LoadSceneAsync("Deep");
  co_await WaitForLoad(*load);
  *resumed = true;
}

class FailedBackgroundLoadTest : public coretest::CoreTest {
 protected:
  Runtime runtime{coretest::FixtureConfig()};
};

TEST_F(FailedBackgroundLoadTest, ARoutineWaitingOnAFailedLoadGoesOnAndTheLogNamesTheScene) {
  TempFolder folder;
  // The root and settings objects add two levels to kMaxNesting arrays, which puts the file two
  // levels over the limit.
  TempFolder::Write(folder / "Deep.json", R"({"objects": [], "settings": {"x": )" +
                                              Nested(SceneLoader::kMaxNesting) + "}}");
  runtime.sceneList().Add("Deep", folder / "Deep.json");
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  coretest::Frames(runtime, 1, coretest::kDt);
  auto& probe = coretest::ProbeOn(runtime, "Alpha");
  std::shared_ptr<LoadOperation> load;
  bool resumed = false;
  probe.StartRoutine(LoadAndWait(runtime, &load, &resumed));
  coretest::Frames(runtime, 3, coretest::kDt);
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->failed());
  // A failed load never counts as done, so a wait that looked at isDone alone would not end here.
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(resumed);
  EXPECT_THAT(load->error(), HasSubstr("nested deeper"));
  EXPECT_TRUE(log.Contains("scene 'Deep' not loaded"));
  EXPECT_EQ(runtime.activeScene().name(), "First");
}

}  // namespace
}  // namespace engine
