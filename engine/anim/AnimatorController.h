#pragma once
// A state machine as content describes it: parameters, and layers of states that each
// play a clip, joined by transitions with conditions. Shared by every animator that uses
// it; the per-object values (parameters, current states) live in the Animator.
//
// content/animations/<name>.json:
//   { "parameters": { "Grounded": { "type": "bool", "default": true }, "Jump": "trigger",
//                     "Speed": "float", "Lives": { "type": "int", "default": 3 } },
//     "layers": [ { "name": "Base Layer", "default": "idle",
//       "states": { "idle": { "clip": "RunnerIdle" }, "run": { "clip": "RunnerRun", "speed": 1.2 }
//       }, "transitions": [
//         { "from": "idle", "to": "run", "conditions": [["StartRunning"]] },
//         { "from": "Any State", "to": "idle", "conditions": [["Idle", true]] },
//         { "from": "jump", "to": "run", "exitTime": 0.8, "conditions": [["Grounded", true]] } ] }
//         ] }
// One layer may be written without "layers" (its "default", "states" and "transitions" at
// the top). Conditions: ["Trigger"], ["Bool"] or ["Bool", false], ["Int", "==", 3] with
// "==", "!=", ">", "<", ">=", "<=" (floats: ">", "<", ">=", "<="). A transition is taken
// when all its conditions hold and, with "exitTime", once the state has played that
// fraction of its clip; "offset" starts the next state part way in (normalised);
// "duration" (seconds) fades the next state in while the one left plays on. A
// transition from "Any State" does not restart the state it leads to unless
// "canTransitionToSelf" is true.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController {
 public:
  enum class ParameterType { Bool, Trigger, Int, Float };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
  };

  enum class Comparison { IsSet, Equals, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

  struct Condition {
    size_t parameter = 0;
    Comparison comparison = Comparison::IsSet;
    double threshold = 0.0;  // bools as 0 / 1
  };

  struct Transition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float offset = 0.0f;
    /// Seconds over which the next state fades in over the one left (0: at once).
    float duration = 0.0f;
    bool canTransitionToSelf = false;
  };

  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: the state moves nothing
    float speed = 1.0f;
  };

  struct Layer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<State> states;
    /// "Any State" transitions first, then the others, each group in file order.
    std::vector<Transition> transitions;

    int FindState(std::string_view name) const;
  };

  /// Finds clips by name while reading (nullptr, with `error` set, for a missing clip).
  using ClipSource =
      std::function<std::shared_ptr<const AnimationClip>(const std::string&, std::string&)>;

  /// The controller, or nullptr with `error` set to " at <place>: problem".
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& description,
                                                         std::string name, const ClipSource& clips,
                                                         std::string& error);

  const std::string& name() const { return name_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  /// Index of the parameter, or nothing.
  std::optional<size_t> FindParameter(std::string_view name) const;

  static const char* TypeName(ParameterType type);

 private:
  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

}  // namespace engine
