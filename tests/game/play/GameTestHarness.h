#pragma once
// A real runtime with a scene built from JSON text, input fed frame by frame, and the log
// captured: what the game's component tests stand on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/InputSource.h"

namespace game::test {

constexpr float kDt = 1.0f / 60.0f;

/// Feeds the next frame's input; each step is used by one frame only.
class FedInput : public engine::InputSource {
 public:
  using Step = std::function<void(engine::InputState&)>;
  void Next(Step step) { steps_.push_back(std::move(step)); }
  void LoseFocusNext(bool lost) { focus_.push_back(lost); }
  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override {
    for (auto& step : std::exchange(steps_, {})) step(state);
    for (bool lost : std::exchange(focus_, {})) focusChanges.push_back(lost);
  }

 private:
  std::vector<Step> steps_;
  std::vector<bool> focus_;
};

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(engine::RuntimeConfig config = Config()) : runtime(std::move(config)) {
    runtime.SetInputSource(&input);
  }

  static engine::RuntimeConfig Config() {
    engine::RuntimeConfig config;
    config.deterministicLoads = true;
    return config;
  }

  /// The small level scenes of tests/fixtures/game/content ("Level1", "Level2", "Main Menu").
  static engine::RuntimeConfig FixtureConfig() {
    engine::RuntimeConfig config = Config();
    config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "game" / "content";
    return config;
  }

  /// Builds `objects` (a JSON list of objects, as in a scene file) as the scene `name`.
  void Build(std::string_view objects, const std::string& name = "Test",
             nlohmann::json settings = nlohmann::json::object()) {
    nlohmann::json root;
    root["settings"] = std::move(settings);
    root["objects"] = nlohmann::json::parse(objects);
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    std::string error;
    auto data = loader.LoadJson(name, root, name + ".json", error);
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) runtime.Frame(dt);
  }
  /// One frame with these keys pressed (down this frame, up before the next).
  void Press(std::initializer_list<engine::Key> keys) {
    std::vector<engine::Key> down(keys);
    input.Next([down](engine::InputState& s) {
      for (auto k : down) s.PressKey(k);
    });
    runtime.Frame(kDt);
    input.Next([down](engine::InputState& s) {
      for (auto k : down) s.ReleaseKey(k);
    });
  }

  template <typename T>
  T& Get(std::string_view object) {
    engine::Object* o = runtime.FindIncludingHidden(object);
    if (!o) throw std::runtime_error("no object " + std::string(object));
    T* c = o->GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(object));
    return *c;
  }
  bool Shown(std::string_view object) { return Obj(object).activeSelf(); }
  engine::Object& Obj(std::string_view object) {
    engine::Object* o = runtime.FindIncludingHidden(object);
    if (!o) throw std::runtime_error("no object " + std::string(object));
    return *o;
  }

  engine::LogCapture log;
  FedInput input;
  engine::Runtime runtime;
};

}  // namespace game::test
