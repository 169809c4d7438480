// A completed rewarded advertisement reaches every subscribed handler: with the game
// controller and the energy manager both active, both act on it, whichever asked.
#include <string>
#include <vector>

#include "game/energy/EnergyManager.h"
#include "game/play/SavedKeys.h"
#include "game/runner/HalfCheckpoint.h"
#include "tests/game/play/LevelTestBase.h"

namespace game {
namespace {

const std::string kCompleted = "Rewarded ad has completed. The user should be rewarded now.";
const std::string kSkipped = "Rewarded ad was skipped. The user should NOT be rewarded.";

class RewardedEventsTest : public test::LevelTest {
 protected:
  RewardedEventsTest() { EnergyManager::totalEnergy = 3; }
  ~RewardedEventsTest() override { runtime.Shutdown(); }

  /// Level 1 started, with an energy manager added beside its game controller.
  EnergyManager& LevelWithEnergyManager() {
    SavedKeys::totalEnergy.Write(prefs(), 3);
    Load("Level1");
    Step(1);
    auto* manager = runtime.CreateObject("EnergyManager").AddComponent<EnergyManager>();
    manager->maxEnergy = 10;
    Step(1);
    return *manager;
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const auto& l : log.GameLines()) n += l == line;
    return n;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> lines;
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Error) lines.push_back(e.text);
    return lines;
  }
};

TEST_F(RewardedEventsTest, AskedForByTheEnergyManagerBothRefillAndTheSceneReloadsOnce) {
  EnergyManager& manager = LevelWithEnergyManager();
  MarkScene();
  manager.AddEnergy();
  ASSERT_TRUE(ads().HasPending());
  log.Clear();
  AnswerAd(true);
  EXPECT_EQ(Count(kCompleted), 2);
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 10);
  EXPECT_EQ(EnergyManager::totalEnergy, 10);
  Step(1);
  EXPECT_TRUE(SceneReloaded());
  EXPECT_EQ(runtime.activeScene().name(), "Level1");
  EXPECT_TRUE(Errors().empty());

  // The reloaded level's controller is the only listener left: one line, not three.
  Step(1);
  gc().ShowRewardedRefillEnergy();
  log.Clear();
  AnswerAd(true);
  EXPECT_EQ(Count(kCompleted), 1);
}

TEST_F(RewardedEventsTest, AskedForByTheControllerForARespawnTheEnergyManagerActsToo) {
  Load("Level1");
  RunUntilStarted();
  auto* manager = runtime.CreateObject("EnergyManager").AddComponent<EnergyManager>();
  manager->maxEnergy = 10;
  engine::Object& checkpoint = runtime.CreateObject("HalfWay");
  checkpoint.AddComponent<HalfCheckpoint>();
  checkpoint.transform().SetPosition({0.5f, 0.0f, 40.0f});
  SavedKeys::Checkpoint("HalfWay").Write(prefs(), 1);
  gc().currentCheckpoint = &checkpoint;
  runner().transform().SetPosition({0, 0, 55});
  runner().Crash();
  Step(1);
  gc().ShowRewardedAd();
  ASSERT_TRUE(gc().watchedRewarded);
  MarkScene();
  const int count = SavedKeys::count.Read(prefs());
  log.Clear();
  AnswerAd(true);  // the reload happens at the end of this frame
  EXPECT_EQ(Count(kCompleted), 2);
  EXPECT_EQ(SavedKeys::count.Read(prefs()), count + 1) << "the controller respawned the runner";
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 10) << "the energy manager refilled";
  EXPECT_TRUE(SceneReloaded()) << "and reloaded the scene, as it always does";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RewardedEventsTest, ASkippedAdvertisementIsHeardByBothAndChangesNothing) {
  EnergyManager& manager = LevelWithEnergyManager();
  MarkScene();
  manager.AddEnergy();
  log.Clear();
  AnswerAd(false);
  Step(1);
  EXPECT_EQ(Count(kSkipped), 2);
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 3);
  EXPECT_FALSE(SceneReloaded());
}

}  // namespace
}  // namespace game
