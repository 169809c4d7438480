#pragma once
// A runtime on the rewards fixture (tests/fixtures/game/rewards) with a virtual wall clock
// that stands at 12:00:00 on 14 March 2026, two hours east of UTC, until a test moves it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZone.h"
#include "engine/core/VirtualClock.h"
#include "tests/game/GameTestHarness.h"

namespace game::test {

inline const engine::DateTime kRewardsNoon = engine::DateTime::FromCivil(2026, 3, 14, 12, 0, 0);

class RewardsTest : public GameTest {
 protected:
  explicit RewardsTest(engine::RuntimeConfig config = RewardsConfig())
      : GameTest(std::move(config)) {
    auto owned = std::make_unique<engine::VirtualClock>(
        kRewardsNoon, engine::TimeZone::Fixed(engine::TimeSpan::FromHours(2)));
    clock = owned.get();
    runtime.SetClock(std::move(owned));
  }
  ~RewardsTest() override { runtime.Shutdown(); }

  static engine::RuntimeConfig RewardsConfig() {
    engine::RuntimeConfig config = Config();
    config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "game" / "rewards";
    return config;
  }

  engine::VirtualClock* clock = nullptr;
};

}  // namespace game::test
