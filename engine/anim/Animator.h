#pragma once
// Runs a state machine on an object: parameters set by game code pick the state, and
// each state's clip moves the object and its parts.
//
// The machine is named by the scene field "controller" (content/animations/<name>.json)
// and loaded the first time it is needed, so parameters can be set even on an object
// that was never shown. Animation advances with game time in AnimationSystem (a time
// scale of 0 holds it, triggers and all). Asking for a parameter the machine does not
// have logs one engine warning per name and does nothing. A property that one state
// animates and the current state does not returns to its value from before animation.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
  KESTREL_COMPONENT(Animator)
 public:
  /// Scene field "controller": the state machine's name, e.g. "RunnerController".
  std::string controller;
  /// Scene field "speed": plays every state this much faster.
  float speed = 1.0f;

  static void Describe(TypeBuilder<Animator>& t);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Stays set until a transition that needs it is taken, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  /// Jumps to `state` at `normalizedTime` (0 = its start, 1 = one clip length in), on
  /// `layer`, or (-1) on the first layer that has a state of that name.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  /// The state playing on `layer` (the one fading in, during a transition); "" without a
  /// machine.
  std::string currentStateName(int layer = 0) const;
  /// How far the state has played, in clip lengths (1.5 = one and a half times through).
  float normalizedTime(int layer = 0) const;
  int layerCount() const;
  /// The loaded machine (nullptr without one).
  const AnimatorController* stateMachine() const { return Loaded(); }

  /// One step: advance by `dt` seconds, take at most one transition per layer, apply.
  void Advance(float dt);
  /// Writes the current states' poses onto the objects.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LayerState {
    int state = 0;
    float time = 0.0f;  // seconds in the state
    // While a transition with a duration fades: the state left, and how far the fade is.
    int previous = -1;
    float previousTime = 0.0f;
    float fade = 0.0f;
    float fadeDuration = 0.0f;
  };
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  // Callable by name from scene callbacks and scripts (one text argument).
  void SetTriggerByName(const std::string& name);
  void ResetTriggerByName(const std::string& name);
  void SetBoolTrueByName(const std::string& name);
  void SetBoolFalseByName(const std::string& name);
  void PlayByName(const std::string& state);

  const AnimatorController* Loaded() const;
  Value* Parameter(std::string_view name, AnimatorController::ParameterType type,
                   const char* use) const;
  bool Holds(const AnimatorController::Condition& c) const;
  Object* Target(const std::string& path);
  /// The property's value from before any clip moved it (noted the first time).
  float RememberRest(Object& target, AnimatedProperty property);
  void Warn(const std::string& key, const std::string& text) const;
  static float StateLength(const AnimatorController::State& state);

  // Loaded lazily from `controller`, also from const readers.
  mutable std::shared_ptr<const AnimatorController> machine_;
  mutable std::string loadedName_;
  mutable bool loaded_ = false;
  mutable std::vector<Value> values_;
  mutable std::vector<LayerState> layers_;
  mutable std::set<std::string> warned_;
  std::unordered_map<std::string, std::weak_ptr<Object>> targets_;
  std::set<std::string> missing_;
  // How each animated property was before the first clip moved it.
  struct Rest {
    std::weak_ptr<Object> target;
    AnimatedProperty property;
    float value;
  };
  std::vector<Rest> rest_;
};

}  // namespace engine
