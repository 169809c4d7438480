#pragma once
// Small scenes built on the game's own content folder, so that its prefabs, state machines
// and clips are the ones under test. Preferences stay in memory; 60 frames a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

namespace game::contenttest {

constexpr float kDt = 1.0f / 60.0f;

inline engine::RuntimeConfig GameContent() {
  engine::RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / ".." / "content";
  config.deterministicLoads = true;
  return config;
}

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() : runtime(GameContent()) {}
  ~ContentTest() override { runtime.Shutdown(); }

  /// Builds the objects (a JSON list) as the active scene.
  void Build(std::string_view objects) {
    std::string error;
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    const auto root = nlohmann::json::parse("{\"objects\": " + std::string(objects) + "}");
    auto data = loader.LoadJson("Test", root, "Test.json", error);
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
  }
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) runtime.Frame(dt);
  }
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
  glm::vec3 Pos(std::string_view name) { return Obj(name).transform().position(); }
  void Place(std::string_view name, const glm::vec3& world) {
    Obj(name).transform().SetPosition(world);
  }
  int CountLines(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log.GameLines())
      if (line.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  engine::LogCapture log;
  engine::Runtime runtime;
};

}  // namespace game::contenttest
