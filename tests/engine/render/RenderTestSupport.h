#pragma once
// Scenes for the render tests, built from JSON text in a runtime with no window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

namespace engine::rendertest {

inline RuntimeConfig Config() {
  RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "render";
  config.deterministicLoads = true;
  return config;
}

/// Builds scene JSON text as the active scene; fails the test on any error.
inline void Build(Runtime& runtime, std::string_view text) {
  SceneLoader loader(Config().contentDir / "prefabs");
  std::string error;
  auto data = loader.LoadJson("Test", nlohmann::json::parse(text), "test.json", error);
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
}

}  // namespace engine::rendertest
