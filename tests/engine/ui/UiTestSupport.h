#pragma once
// Shared pieces of the interface tests: scenes from JSON text, a probe that notes the calls
// callback lists make, and a scripted pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/InputSource.h"
#include "tests/support/SceneText.h"

namespace engine::uitest {

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// Notes the described methods that callback lists call.
class UiProbe : public Component {
  KESTREL_COMPONENT(UiProbe)
 public:
  void Ping() { Calls().push_back(name() + ":Ping"); }
  void Say(const std::string& word) { Calls().push_back(name() + ":" + word); }
  void BeginDrag() { Calls().push_back("begin"); }
  void Dragging() { Calls().push_back("drag"); }
  void EndDrag() { Calls().push_back("end"); }

  static void Describe(TypeBuilder<UiProbe>& t) {
    t.Method("Ping", &UiProbe::Ping)
        .Method("Say", &UiProbe::Say)
        .Method("BeginDrag", &UiProbe::BeginDrag)
        .Method("Dragging", &UiProbe::Dragging)
        .Method("EndDrag", &UiProbe::EndDrag);
  }
};

/// Feeds one prepared step into each following frame's input.
class ScriptedPointer : public InputSource {
 public:
  using Step = std::function<void(InputState&)>;
  void Next(Step step) { steps_.push_back(std::move(step)); }
  void Poll(InputState& state, std::vector<bool>&) override {
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.erase(steps_.begin());
    if (step) step(state);
  }

 private:
  std::vector<Step> steps_;
};

inline std::filesystem::path ContentDir() {
  return std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "ui" / "content";
}

inline RuntimeConfig FixtureConfig() {
  RuntimeConfig config;
  config.contentDir = ContentDir();
  config.deterministicLoads = true;
  return config;
}

/// Builds scene JSON text as the active scene; fails the test on any error.
inline void Build(Runtime& runtime, std::string_view text) {
  kestrel::test::BuildSceneText(runtime, text, ContentDir() / "prefabs");
}

template <typename T>
T& On(Runtime& runtime, std::string_view path) {
  Object* object = runtime.FindIncludingHidden(path);
  EXPECT_NE(object, nullptr) << path;
  T* component = object ? object->GetComponent<T>() : nullptr;
  if (!component) throw std::runtime_error("no such component on " + std::string(path));
  return *component;
}

constexpr float kDt = 1.0f / 60.0f;

class UiTest : public ::testing::Test {
 protected:
  UiTest() : runtime(FixtureConfig()) {
    Calls().clear();
    runtime.SetInputSource(&pointer);
  }
  ~UiTest() override {
    runtime.SetInputSource(nullptr);
    Calls().clear();
  }

  /// One frame with the pointer pressed, held, moved or released at a place.
  void Down(glm::vec2 at) {
    pointer.Next([at](InputState& s) {
      s.SetPointerPosition(at);
      s.PressPointer();
    });
    Frame();
  }
  void MoveTo(glm::vec2 at) {
    pointer.Next([at](InputState& s) { s.SetPointerPosition(at); });
    Frame();
  }
  void Up(glm::vec2 at) {
    pointer.Next([at](InputState& s) {
      s.SetPointerPosition(at);
      s.ReleasePointer();
    });
    Frame();
  }
  void Tap(glm::vec2 at) {
    Down(at);
    Up(at);
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.Frame(kDt);
  }

  LogCapture log;
  ScriptedPointer pointer;
  Runtime runtime;
};

}  // namespace engine::uitest
