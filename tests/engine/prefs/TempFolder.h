#pragma once
// Forwards to tests/support/TempFolder.h, for tests written before it; new tests include
// that header.
#include "tests/support/TempFolder.h"

namespace engine {
using kestrel::test::TempFolder;
}  // namespace engine
