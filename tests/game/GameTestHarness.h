#pragma once
// What every game component test stands on: a real runtime with a scene built from JSON
// text, input fed frame by frame, the log captured, preferences kept in memory and
// background loads finishing on the next frame, stepped at 60 frames a second.
//
// The content folder decides which prefabs, state machines and clips a test sees: the game's
// own (the default), or one of the small folders under tests/fixtures/game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/Advertising.h"

namespace game::test {

constexpr float kDt = 1.0f / 60.0f;

/// Hands prepared input to the frame that polls next; each step is used by one frame only.
class FedInput : public engine::InputSource {
 public:
  using Step = std::function<void(engine::InputState&)>;
  void Next(Step step) { steps_.push_back(std::move(step)); }
  /// The app loses (true) or regains focus at the next frame.
  void Focus(bool lost) { focus_.push_back(lost); }
  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override {
    for (auto& step : std::exchange(steps_, {})) step(state);
    for (bool lost : std::exchange(focus_, {})) focusChanges.push_back(lost);
  }

 private:
  std::vector<Step> steps_;
  std::vector<bool> focus_;
};

/// A runtime configuration reading `contentDir`, with background loads done by the next frame.
inline engine::RuntimeConfig ConfigOn(std::filesystem::path contentDir) {
  engine::RuntimeConfig config;
  config.contentDir = std::move(contentDir);
  config.deterministicLoads = true;
  return config;
}

/// A folder of test content under tests/fixtures, e.g. FixtureContent("game/levelkit").
inline std::filesystem::path FixtureContent(std::string_view folder) {
  return std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / folder;
}

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(engine::RuntimeConfig config = Config()) : runtime(std::move(config)) {
    runtime.SetInputSource(&input);
  }
  ~GameTest() override { runtime.Shutdown(); }

  /// The game's own content folder, so its prefabs, state machines and clips are under test.
  static engine::RuntimeConfig Config() { return ConfigOn(engine::RuntimeConfig().contentDir); }
  /// The small level scenes of tests/fixtures/game/content ("Level1", "Level2", "Main Menu").
  static engine::RuntimeConfig FixtureConfig() { return ConfigOn(FixtureContent("game/content")); }
  /// The level kit (tests/fixtures/game/levelkit): the run rig and the level pieces' machines.
  static engine::RuntimeConfig KitConfig() { return ConfigOn(FixtureContent("game/levelkit")); }

  // Scenes ---------------------------------------------------------------------------------
  /// Builds `objects` (a JSON list of objects, as in a scene file) as the active scene `name`.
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

  /// Every advertisement is ready as soon as it is asked for (runs that continue after one).
  void AdsAlwaysReady() {
    engine::AdvertisingConfig ads;
    ads.fill = engine::AdFill::AlwaysReady;
    engine::Advertising::Of(runtime).Configure(ads);
  }

  // Time -----------------------------------------------------------------------------------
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

  // Input ----------------------------------------------------------------------------------
  /// One frame with these keys pressed (down this frame, up again before the next).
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
  /// The key is held from the next frame on, until Release.
  void Hold(engine::Key key) {
    input.Next([key](engine::InputState& s) { s.PressKey(key); });
  }
  void Release(engine::Key key) {
    input.Next([key](engine::InputState& s) { s.ReleaseKey(key); });
  }
  /// The app loses (true) or regains focus at the next frame.
  void Focus(bool lost) { input.Focus(lost); }

  // Objects --------------------------------------------------------------------------------
  /// The object, shown or hidden; a missing one fails the test (it throws).
  engine::Object& Obj(std::string_view name) {
    engine::Object* o = runtime.FindIncludingHidden(name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
  }
  /// The object's component; a missing one fails the test (it throws).
  template <typename T>
  T& Get(std::string_view name) {
    T* c = Obj(name).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + std::string(name));
    return *c;
  }
  bool Shown(std::string_view name) { return Obj(name).activeSelf(); }
  glm::vec3 Pos(std::string_view name) { return Obj(name).transform().position(); }
  void Place(std::string_view name, const glm::vec3& world) {
    Obj(name).transform().SetPosition(world);
  }

  // Trigger volumes ------------------------------------------------------------------------
  /// A scene object (JSON) that sets off the trigger volumes it is moved into: a box
  /// collider tagged `tag` ("Player" passes for the runner).
  static std::string Mover(std::string_view name, std::string_view tag = "",
                           const glm::vec3& position = glm::vec3(0.0f)) {
    nlohmann::json mover = {{"name", name},
                            {"position", {position.x, position.y, position.z}},
                            {"components", nlohmann::json::array({{{"type", "BoxCollider"}}})}};
    if (!tag.empty()) mover["tag"] = tag;
    return mover.dump();
  }
  /// Puts `mover` where `place` stands; the physics step of the next frame reports the
  /// trigger entry.
  void MoveTo(std::string_view mover, std::string_view place) { Place(mover, Pos(place)); }
  /// `mover` into the volume at `place`, and the frame that reports the entry.
  void Enter(std::string_view mover, std::string_view place) {
    MoveTo(mover, place);
    Step();
  }
  /// `mover` to a point, and the frame that reports what it entered or left there.
  void WalkTo(std::string_view mover, const glm::vec3& world) {
    Place(mover, world);
    Step();
  }

  // The log --------------------------------------------------------------------------------
  /// Game log lines that start with `prefix`.
  int CountLines(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log.GameLines())
      if (line.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  /// No error of any kind was logged (a fault caught around a step is one).
  bool NoErrors() const {
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Error) return false;
    return true;
  }
  std::vector<std::string> EngineWarnings() const {
    std::vector<std::string> lines;
    for (const auto& e : log.entries())
      if (e.channel == engine::LogChannel::Engine && e.level == engine::LogLevel::Warning)
        lines.push_back(e.text);
    return lines;
  }

  engine::LogCapture log;
  FedInput input;
  engine::Runtime runtime;
};

}  // namespace game::test
