#pragma once
// Forwards to tests/game/GameTestHarness.h, for tests written before it moved; new tests
// include that header.
#include "tests/game/GameTestHarness.h"
