#pragma once
// Small scenes for the level's components, on a real runtime with the kit's own content
// (tests/fixtures/game/levelkit) and preferences kept in memory, stepped at 60 frames a
// second.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/Preferences.h"

namespace game::leveltest {

constexpr float kDt = 1.0f / 60.0f;

/// Hands prepared events to the frame that polls next.
class FedInput : public engine::InputSource {
 public:
  using Feed = std::function<void(engine::InputState&)>;
  void Next(Feed feed) { feeds_.push_back(std::move(feed)); }
  void Focus(bool lost) { focus_.push_back(lost); }
  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override {
    for (auto& feed : std::exchange(feeds_, {})) feed(state);
    for (bool lost : std::exchange(focus_, {})) focusChanges.push_back(lost);
  }

 private:
  std::vector<Feed> feeds_;
  std::vector<bool> focus_;
};

inline engine::RuntimeConfig KitConfig() {
  engine::RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures/game/levelkit";
  config.deterministicLoads = true;
  return config;
}

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() : runtime(KitConfig()) { runtime.SetInputSource(&input); }
  ~LevelTest() override { runtime.Shutdown(); }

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
  /// Steps (at most `limit` frames) until `done` holds; false if it never did.
  bool StepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  /// One frame with the keys pressed; they are up again before the next frame.
  void Press(std::initializer_list<engine::Key> keys) {
    std::vector<engine::Key> down(keys);
    input.Next([down](engine::InputState& s) {
      for (auto k : down) s.PressKey(k);
    });
    Step();
    input.Next([down](engine::InputState& s) {
      for (auto k : down) s.ReleaseKey(k);
    });
  }
  /// Keys held from the next frame on, until Release.
  void Hold(engine::Key key) {
    input.Next([key](engine::InputState& s) { s.PressKey(key); });
  }
  void Release(engine::Key key) {
    input.Next([key](engine::InputState& s) { s.ReleaseKey(key); });
  }
  /// The app loses (true) or regains focus at the next frame.
  void Focus(bool lost) { input.Focus(lost); }

  /// Puts `mover` where `place` stands; the physics step of the next frame reports the
  /// trigger entry.
  void MoveTo(std::string_view mover, std::string_view place) {
    Obj(mover).transform().SetPosition(Obj(place).transform().position());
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
  FedInput input;
  engine::Runtime runtime;
};

}  // namespace game::leveltest
