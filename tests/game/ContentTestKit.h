#pragma once
// Forwards to tests/game/GameTestHarness.h, for tests written before the harnesses were
// one; new tests use test::GameTest, which reads the game's content by default.
#include "tests/game/GameTestHarness.h"

namespace game::contenttest {

using test::kDt;
using ContentTest = test::GameTest;

}  // namespace game::contenttest
