#pragma once
// Scenes written inline in a test: built as the active scene the way the loader builds a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeInfo.h"

namespace kestrel::test {

/// Builds scene JSON text as the active scene, prefabs read from `prefabs`; fails the test on
/// any error.
inline void BuildSceneText(engine::Runtime& runtime, std::string_view text,
                           const std::filesystem::path& prefabs) {
  engine::SceneLoader loader(prefabs);
  std::string error;
  auto data = loader.LoadJson("Test", nlohmann::json::parse(text), "test.json", error);
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
}

/// For field writes that take no object references.
class NoRefs : public engine::RefResolver {
 public:
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json&,
                                          std::string& error) const override {
    error = "no references here";
    return nullptr;
  }
};

}  // namespace kestrel::test
