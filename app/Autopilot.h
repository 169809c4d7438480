#pragma once
// Plays the current level as a player would: looks at the track ahead of the runner, and
// presses the runner's own keys (Left, Right, Up, Down) or answers a tutorial prompt with
// its gesture (a swipe up, a press of the left or right control).
//
// It sits between the run's input source (the script or the window) and the runtime: every
// frame it passes on what that source gives and adds its own presses, the way a script's
// `press` does. Switched off, it passes everything on untouched.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/AutopilotPlanner.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {
class Collider;
class Object;
class Runtime;
struct TypeInfo;
}  // namespace engine

namespace game {
class PlayerController;
}

namespace app {

class Autopilot : public engine::InputSource {
 public:
  /// How far ahead of the runner the track is looked at, units.
  static constexpr float kViewDistance = 30.0f;

  explicit Autopilot(engine::Runtime& runtime);

  /// The inputs it adds to; may be empty.
  void SetSource(engine::InputSource* source) { source_ = source; }
  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }
  /// The script command: no argument (or "on") starts it, "off" stops it.
  bool Command(const std::vector<std::string>& args, std::string& error);

  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override;

  /// What it would press for the runner now; nothing when no runner is running.
  std::optional<AutopilotDecision> Think();
  /// The runner's reach as last measured from its scene values.
  const RunnerReach& reach() const { return reach_; }

 private:
  bool Observe(game::PlayerController& runner, RunnerState& state, TrackView& view);
  void MeasureReach(game::PlayerController& runner);
  /// A shown tutorial prompt that holds the run answered with its gesture; true if one was.
  bool AnswerPrompt();
  /// How a collider's box will stand when the runner reaches it (risers up, falls down).
  bool Foresee(const engine::Collider& collider, TrackBox& box);

  engine::Runtime& runtime_;
  engine::InputSource* source_ = nullptr;
  bool enabled_ = false;
  AutopilotPlanner planner_;
  RunnerReach reach_;

  // The runner's standing capsule, taken while it stands (a slide shrinks it).
  const game::PlayerController* measured_ = nullptr;
  float standHeight_ = 0.0f;
  glm::vec3 standCenter_{0.0f};
  float restY_ = 0.0f;
  double slideUntil_ = -1.0;  // game time the last slide it started ends

  std::vector<engine::Key> pressed_;               // let go of at the next frame
  std::vector<std::pair<bool, glm::vec2>> swipe_;  // pointer steps of a swipe: (down, at)
  bool pointerDown_ = false;
  int promptPause_ = 0;  // frames to leave an answered prompt to let go
  std::unordered_map<const engine::Collider*, float> lastBottom_;  // boxes' bottoms last frame
  std::array<const engine::TypeInfo*, 2> riserTypes_{};  // the track's risers, if linked in
};

}  // namespace app
