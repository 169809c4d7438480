#pragma once
// Scenes for the render tests, built from JSON text in a runtime with no window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/SceneText.h"

namespace engine::rendertest {

inline RuntimeConfig Config() {
  RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "render";
  config.deterministicLoads = true;
  return config;
}

/// Builds scene JSON text as the active scene; fails the test on any error.
inline void Build(Runtime& runtime, std::string_view text) {
  kestrel::test::BuildSceneText(runtime, text, Config().contentDir / "prefabs");
}

}  // namespace engine::rendertest
