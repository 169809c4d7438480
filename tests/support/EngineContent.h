#pragma once
// Engine tests never read the game's content/: a runtime they build without content of
// their own reads this empty folder instead of the default.
#include <filesystem>

#include "engine/core/Runtime.h"

namespace kestrel::test {

/// The engine's defaults, on tests/fixtures/engine/content (no scenes, no prefabs).
inline engine::RuntimeConfig EngineContentConfig() {
  engine::RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "engine" / "content";
  return config;
}

}  // namespace kestrel::test
