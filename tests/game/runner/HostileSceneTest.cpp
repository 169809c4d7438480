// Scenes built from the shipped prefabs that once broke the runtime: a collider placed
// beyond any number, and a grid of many coins whose start steps each looked for the game
// controller through the whole scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path Hostile(const std::string& name) {
  return fs::path(KESTREL_TESTS_DIR) / "fixtures" / "hostile" / name;
}

TEST(HostileSceneTest, CollidersBeyondReachAreLeftOutWithAWarningAndTheGameGoesOn) {
  for (const auto& entry : fs::directory_iterator(Hostile("ub-nan-broadphase"))) {
    SCOPED_TRACE(entry.path().filename().string());
    engine::LogCapture log;
    engine::Runtime runtime;
    runtime.sceneList().Add("Hostile", entry.path());
    ASSERT_TRUE(runtime.LoadSceneImmediately("Hostile")) << runtime.lastLoadError();
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("left out of collisions")) << "one warning for such a collider";
    int warnings = 0;
    for (const auto& e : log.entries())
      warnings += e.text.find("left out of collisions") != std::string::npos;
    EXPECT_LE(warnings, 2) << "said once per collider, not every frame";
  }
}

TEST(HostileSceneTest, AGridOfManyCoinsStartsAtACostThatGrowsWithTheirNumber) {
  engine::Runtime runtime;
  runtime.sceneList().Add("Coins", Hostile("scene-grid-16000-coins.json"));
  ASSERT_TRUE(runtime.LoadSceneImmediately("Coins")) << runtime.lastLoadError();
  size_t coins = runtime.FindComponents<engine::Collider>().size();
  ASSERT_GE(coins, 16000u);
  const uint64_t before = runtime.tagFindVisits();
  runtime.Frame(1.0f / 60.0f);
  runtime.Frame(1.0f / 60.0f);
  EXPECT_LE(runtime.tagFindVisits() - before, 4 * coins);
}

}  // namespace
}  // namespace game
