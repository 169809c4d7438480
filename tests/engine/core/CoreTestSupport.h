#pragma once
// Shared pieces of the core tests: a component that notes its lifecycle steps, a scripted
// input source, and helpers that build scenes from JSON or the fixture content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/InputSource.h"

namespace engine::coretest {

/// What the probes did, in order: "label:step".
inline std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}

/// Returns the steps noted so far and starts a fresh list.
inline std::vector<std::string> TakeSteps() {
  auto taken = std::move(Steps());
  Steps().clear();
  return taken;
}

enum class Mood : int { Calm = 0, Eager = 2 };

/// Notes every lifecycle step; hooks let a test act inside a step.
class Probe : public Component {
  KESTREL_COMPONENT(Probe)
 public:
  std::string label;
  float speed = 1.0f;
  double weight = 0.0;
  int count = 0;
  int8_t small = 0;
  unsigned int positive = 0;
  bool flag = false;
  Mood mood = Mood::Calm;
  glm::vec2 size2{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  ObjectRef target;
  Ref<Probe> partner;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<ObjectRef> targets;
  CallbackList onPoke;
  /// What the create step saw (not scene fields): placement and a scene value.
  glm::vec3 positionAtCreate{0.0f};
  int countAtCreate = -1;

  std::function<void(Probe&)> atCreate, atEnable, atStart, atUpdate, atLate, atDisable, atDestroy;

  std::string Who() const { return label.empty() ? name() : label; }
  void Note(std::string_view step) { Steps().push_back(Who() + ":" + std::string(step)); }

  void OnCreate() override {
    positionAtCreate = transform().position();
    countAtCreate = count;
    Step("create", atCreate);
  }
  void OnEnable() override { Step("enable", atEnable); }
  void OnStart() override { Step("start", atStart); }
  void OnUpdate() override { Step("update", atUpdate); }
  void OnLateUpdate() override { Step("late", atLate); }
  void OnDisable() override { Step("disable", atDisable); }
  void OnDestroy() override { Step("destroy", atDestroy); }
  void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }

  // Callable by name (callback lists, deferred calls).
  void Ping() { Note("ping"); }
  void Poke() { onPoke.Invoke(); }
  void SetCount(int v) { Note("count=" + std::to_string(v)); }
  void SetSpeed(float v) { Note("speed=" + std::to_string(v)); }
  void SetFlag(bool v) { Note(v ? "flag=true" : "flag=false"); }
  void SetLabel(const std::string& v) { Note("label=" + v); }
  void Aim(ObjectRef v) { Note("aim=" + (v ? v->name() : std::string("none"))); }
  void Fail() { (void)target->name(); }  // throws when target is empty

  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label)
        .Field("speed", &Probe::speed)
        .Field("weight", &Probe::weight)
        .Field("count", &Probe::count)
        .Field("small", &Probe::small)
        .Field("positive", &Probe::positive)
        .Field("flag", &Probe::flag)
        .Field("mood", &Probe::mood)
        .Field("size2", &Probe::size2)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("target", &Probe::target)
        .Field("partner", &Probe::partner)
        .Field("numbers", &Probe::numbers)
        .Field("words", &Probe::words)
        .Field("targets", &Probe::targets)
        .Field("onPoke", &Probe::onPoke);
    t.Method("Ping", &Probe::Ping)
        .Method("Poke", &Probe::Poke)
        .Method("SetCount", &Probe::SetCount)
        .Method("SetSpeed", &Probe::SetSpeed)
        .Method("SetFlag", &Probe::SetFlag)
        .Method("SetLabel", &Probe::SetLabel)
        .Method("Aim", &Probe::Aim)
        .Method("Fail", &Probe::Fail);
  }

 private:
  void Step(std::string_view step, const std::function<void(Probe&)>& hook) {
    Note(step);
    if (hook) hook(*this);
  }
};

/// A component with no per-frame steps: kept out of the per-frame lists.
class Inert : public Component {
  KESTREL_COMPONENT(Inert)
 public:
  int value = 0;
  static void Describe(TypeBuilder<Inert>& t) { t.Field("value", &Inert::value); }
};

/// Feeds prepared events into the frame that polls next.
class ScriptedInput : public InputSource {
 public:
  using Step = std::function<void(InputState&, std::vector<bool>& focus)>;
  /// Runs at the next frame's input step only.
  void Next(Step step) { next_ = std::move(step); }
  void Poll(InputState& state, std::vector<bool>& focus) override {
    if (next_) std::exchange(next_, nullptr)(state, focus);
  }

 private:
  Step next_;
};

inline std::filesystem::path FixtureDir() {
  return std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "core";
}
inline std::filesystem::path ContentDir() {
  return FixtureDir() / "content";
}

inline RuntimeConfig FixtureConfig(bool deterministicLoads = true) {
  RuntimeConfig config;
  config.contentDir = ContentDir();
  config.deterministicLoads = deterministicLoads;
  return config;
}

/// Reads scene JSON text as the scene loader would; nullptr with `error` on failure.
inline std::shared_ptr<SceneData> ParseScene(std::string_view text, std::string& error,
                                             const std::string& file = "test.json") {
  SceneLoader loader(ContentDir() / "prefabs");
  return loader.LoadJson("Test", nlohmann::json::parse(text), file, error);
}

/// Builds scene JSON text as the active scene; fails the test on any error.
inline void Build(Runtime& runtime, std::string_view text) {
  std::string error;
  auto data = ParseScene(text, error);
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
}

/// Runs `count` frames of `dt` real seconds each.
inline void Frames(Runtime& runtime, int count, float dt) {
  for (int i = 0; i < count; ++i) runtime.Frame(dt);
}

inline Probe& ProbeOn(Runtime& runtime, std::string_view path) {
  Object* object = runtime.FindIncludingHidden(path);
  EXPECT_NE(object, nullptr) << path;
  Probe* probe = object ? object->GetComponent<Probe>() : nullptr;
  EXPECT_NE(probe, nullptr) << path;
  return *probe;
}

constexpr float kDt = 1.0f / 60.0f;

/// Every core test starts with an empty step list and captures the log.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() { Steps().clear(); }
  ~CoreTest() override { Steps().clear(); }
  LogCapture log;
};

}  // namespace engine::coretest
