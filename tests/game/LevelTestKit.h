#pragma once
// Small scenes for the level's components: built from JSON text on a real
// runtime with the game's content folder and preferences kept in memory,
// stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

namespace game::leveltest {

constexpr float kDt = 1.0f / 60.0f;

class LevelTest : public ::testing::Test {
 protected:
  /// Builds the scene (objects list as JSON text) as the active scene.
  void Build(std::string_view objects, const std::string& sceneName = "Test") {
    std::string error;
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    const auto root = nlohmann::json::parse("{\"objects\": " + std::string(objects) + "}");
    auto data = loader.LoadJson(sceneName, root, sceneName + ".json", error);
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
  }

  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) runtime.Frame(dt);
  }
  /// Steps until `seconds` of driver time have passed.
  void StepSeconds(float seconds, float dt = kDt) {
    Step(static_cast<int>(seconds / dt + 0.5f), dt);
  }

  engine::Object& Obj(std::string_view name) {
    engine::Object* o = runtime.FindIncludingHidden(name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
  }
  template <typename T>
  T& Comp(std::string_view name) {
    T* c = Obj(name).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + std::string(name));
    return *c;
  }

  engine::LogCapture log;
  engine::Runtime runtime;
};

}  // namespace game::leveltest
