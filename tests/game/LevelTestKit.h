#pragma once
// Forwards to tests/game/GameTestHarness.h, for tests written before the harnesses were
// one; new tests use test::GameTest(KitConfig()).
#include "tests/game/GameTestHarness.h"

namespace game::leveltest {

using test::FedInput;
using test::kDt;

class LevelTest : public test::GameTest {
 protected:
  LevelTest() : GameTest(KitConfig()) {}
};

}  // namespace game::leveltest
