/*
 * Runs the layers of a state machine and mixes their clips into one pose per object. Advance moves
 * the clocks, takes transitions and ends in Apply, which samples the states, blends the layers,
 * puts back what is no longer animated and hands the result to WritePoses. The parameter setters
 * only change values_, which Advance reads through Holds. Loaded has to run before values_ or
 * layers_ is used: it fills both in the machine's own order, and the code indexes them side by
 * side with the machine's lists.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Type = AnimatorController::ParameterType;
using Cmp = AnimatorController::Comparison;

// A descendant named `name`, depth first, or nullptr.
Object* FindDescendant(const Object& root, std::string_view name) {
  // A child's whole subtree is searched before its next sibling, so a deep match under the first
  // child wins over a direct child further on.
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (Object* deeper = FindDescendant(*child, name)) return deeper;
  }
  return nullptr;
}

// What the current pose asks of one object: a value per animated property (position,
// Euler angles, scale, shown), written once after all layers are in.
struct Pose {
  Object* target = nullptr;
  // Indexed by AnimatedProperty: 0-2 position, 3-5 Euler angles, 6-8 scale, 9 shown.
  std::array<float, 10> values{};
  uint32_t written = 0;  // bit per AnimatedProperty
  // While false, values 3-5 are just zeros, not the object's angles; go through Slot to reach
  // them.
  bool eulerRead = false;
};

// The pose of `target`, begun from where it stands.
Pose& PoseFor(std::vector<Pose>& poses, Object* target) {
  for (auto& p : poses)
    if (p.target == target) return p;
  Pose p;
  p.target = target;
  const glm::vec3 position = target->transform().localPosition();
  const glm::vec3 scale = target->transform().localScale();
  for (int i = 0; i < 3; ++i) {
    p.values[static_cast<size_t>(i)] = position[i];
    p.values[static_cast<size_t>(6 + i)] = scale[i];
  }
  p.values[9] = target->activeSelf() ? 1.0f : 0.0f;
  // This can move the vector's storage, so a Pose reference is good only until the next PoseFor
  // call.
  poses.push_back(p);
  return poses.back();
}

// The pose's value of one property; Euler angles are read only when a clip turns the object.
float& Slot(Pose& p, AnimatedProperty property) {
  // The first use of one angle reads all three, because the rotation is later rebuilt from all
  // three: a clip that turns only Y must keep X and Z.
  if (!p.eulerRead && property >= AnimatedProperty::EulerX &&
      property <= AnimatedProperty::EulerZ) {
    const glm::vec3 euler = p.target->transform().localEulerAngles();
    for (int i = 0; i < 3; ++i) p.values[static_cast<size_t>(3 + i)] = euler[i];
    p.eulerRead = true;
  }
  return p.values[static_cast<size_t>(property)];
}

// Unchanged values are not written: a still pose does not count as a move.
void WritePoses(const std::vector<Pose>& poses) {
  // Bits 0-2, 3-5, 6-8 and 9, following the enum's order. EulerY is 4, so its bit is 0x10, which
  // lies in 0x38. Reordering AnimatedProperty would break these masks.
  constexpr uint32_t kMoves = 0x7, kTurns = 0x38, kScales = 0x1C0, kShows = 0x200;
  for (const auto& p : poses) {
    Transform& t = p.target->transform();
    const auto& v = p.values;
    // One written axis is enough to write the whole vector; the other axes still hold what PoseFor
    // read from the object.
    if (p.written & kMoves) {
      const glm::vec3 position{v[0], v[1], v[2]};
      if (position != t.localPosition()) t.SetLocalPosition(position);
    }
    if (p.written & kTurns) {
      const glm::quat q = Transform::QuatFromEuler({v[3], v[4], v[5]});
      if (q != t.localRotation()) t.SetLocalRotation(q);
    }
    if (p.written & kScales) {
      const glm::vec3 scale{v[6], v[7], v[8]};
      if (scale != t.localScale()) t.SetLocalScale(scale);
    }
  }
  // Showing and hiding waits for a second pass, so an object that appears already stands in its
  // new pose.
  for (const auto& p : poses) {
    const bool shown = p.values[9] >= 0.5f;
    if ((p.written & kShows) && shown != p.target->activeSelf()) p.target->SetActive(shown);
  }
}

float CurrentValue(Object& target, AnimatedProperty property) {
  const auto i = static_cast<int>(property);
  const Transform& t = target.transform();
  if (property == AnimatedProperty::Active) return target.activeSelf() ? 1.0f : 0.0f;
  // The enum's order carries the arithmetic: EulerZ is 5, and 5 - 3 gives component 2, the z
  // angle.
  if (i <= static_cast<int>(AnimatedProperty::PositionZ)) return t.localPosition()[i];
  if (i <= static_cast<int>(AnimatedProperty::EulerZ)) return t.localEulerAngles()[i - 3];
  return t.localScale()[i - 6];
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Property<std::string>(
          "state", [](const Animator& a) { return a.currentStateName(0); },
          [](Animator& a, const std::string& state) {
            // The getter gives "" without a machine; writing that back is ignored rather than
            // warned about as an unknown state.
            if (!state.empty()) a.Play(state, -1, 0.0f);
          })
      .Method("SetTrigger", &Animator::SetTriggerByName)
      .Method("ResetTrigger", &Animator::ResetTriggerByName)
      .Method("SetBoolTrue", &Animator::SetBoolTrueByName)
      .Method("SetBoolFalse", &Animator::SetBoolFalseByName)
      .Method("Play", &Animator::PlayByName);
}

void Animator::SetTriggerByName(const std::string& n) {
  SetTrigger(n);
}
void Animator::ResetTriggerByName(const std::string& n) {
  ResetTrigger(n);
}
void Animator::SetBoolTrueByName(const std::string& n) {
  SetBool(n, true);
}
void Animator::SetBoolFalseByName(const std::string& n) {
  SetBool(n, false);
}
void Animator::PlayByName(const std::string& state) {
  Play(state, -1, 0.0f);
}

void Animator::Warn(const std::string& key, const std::string& text) const {
  // The first character of a key tells the kinds of warning apart ("?" unknown parameter, "!"
  // wrong type, "#" state, "@" path), so one name can be reported once for each kind.
  if (!warned_.insert(key).second) return;
  Log::EngineWarning("Animator on '" + name() + "': " + text);
}

const AnimatorController* Animator::Loaded() const {
  // A null machine counts as loaded too, so a missing one is not looked up again until
  // `controller` changes.
  if (loaded_ && loadedName_ == controller) return machine_.get();
  loaded_ = true;
  loadedName_ = controller;
  machine_ = controller.empty()
                 ? nullptr
                 : runtime().GetSystem<AnimationSystem>().library().Controller(controller);
  // A new machine starts from its own defaults, and parameter values set on the old one are
  // dropped. rest_ is kept, so what the old machine moved can still be put back.
  values_.clear();
  layers_.clear();
  if (machine_) {
    for (const auto& p : machine_->parameters())
      values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& layer : machine_->layers()) layers_.push_back({layer.defaultState, 0.0f});
  }
  return machine_.get();
}

Animator::Value* Animator::Parameter(std::string_view parameter, Type type, const char* use) const {
  const AnimatorController* machine = Loaded();
  const std::string text(parameter);
  // Stands in for the list when there is no machine, so the search fails and warns in the usual
  // way.
  static const std::vector<AnimatorController::Parameter> kNone;
  const auto& parameters = machine ? machine->parameters() : kNone;
  const auto found = std::find_if(parameters.begin(), parameters.end(),
                                  [&](const auto& p) { return p.name == parameter; });
  if (found == parameters.end()) {
    Warn("?" + text, "no parameter \"" + text + "\" in state machine \"" + controller + "\"");
    return nullptr;
  }
  if (found->type != type) {
    Warn("!" + text, std::string(use) + " on \"" + text + "\", which is a " +
                         AnimatorController::TypeName(found->type));
    return nullptr;
  }
  // values_ has one entry per parameter in the same order, so the distance is the index. The
  // pointer holds until Loaded next rebuilds values_.
  return &values_[static_cast<size_t>(found - parameters.begin())];
}

// Bools and triggers share the field b; the type check in Parameter is what keeps SetBool off a
// trigger.
void Animator::SetBool(std::string_view n, bool value) {
  if (Value* v = Parameter(n, Type::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view n) const {
  const Value* v = Parameter(n, Type::Bool, "GetBool");
  return v && v->b;
}
void Animator::SetTrigger(std::string_view n) {
  if (Value* v = Parameter(n, Type::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
  if (Value* v = Parameter(n, Type::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::GetTrigger(std::string_view n) const {
  const Value* v = Parameter(n, Type::Trigger, "GetTrigger");
  return v && v->b;
}
void Animator::SetInteger(std::string_view n, int value) {
  if (Value* v = Parameter(n, Type::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view n) const {
  const Value* v = Parameter(n, Type::Int, "GetInteger");
  return v ? v->i : 0;
}
void Animator::SetFloat(std::string_view n, float value) {
  if (Value* v = Parameter(n, Type::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view n) const {
  const Value* v = Parameter(n, Type::Float, "GetFloat");
  return v ? v->f : 0.0f;
}
// Goes around Parameter, so asking about an unknown name does not use up its one warning.
bool Animator::HasParameter(std::string_view n) const {
  const AnimatorController* machine = Loaded();
  return machine && machine->FindParameter(n).has_value();
}

float Animator::StateLength(const AnimatorController::State& state) {
  // A state without a clip counts as one second long, which keeps normalized times usable: an exit
  // time of 0.5 is then half a second.
  return state.clip ? state.clip->length() : 1.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const AnimatorController* machine = Loaded();
  const std::string text(state);
  if (machine) {
    const auto& layers = machine->layers();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
      // With layer -1 each layer is tried in turn, and the return below stops at the first that
      // has the state.
      if (layer >= 0 && i != layer) continue;
      const int found = layers[static_cast<size_t>(i)].FindState(state);
      if (found < 0) continue;
      const auto& s = layers[static_cast<size_t>(i)].states[static_cast<size_t>(found)];
      // A fresh LayerState has no previous state, so the jump is a hard cut that also ends a
      // running fade. A normalizedTime of 0.5 on a 2-second clip starts at 1 second; negative
      // values start at 0.
      layers_[static_cast<size_t>(i)] =
          LayerState{found, std::max(0.0f, normalizedTime) * StateLength(s)};
      // The new state's tracks get a fresh search for paths that were not found before.
      missing_.clear();
      return;
    }
  }
  Warn("#" + text, "no state \"" + text + "\"" +
                       (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) +
                       " in state machine \"" + controller + "\"");
}

std::string Animator::currentStateName(int layer) const {
  const AnimatorController* machine = Loaded();
  if (!machine || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const auto& l = machine->layers()[static_cast<size_t>(layer)];
  return l.states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)].name;
}

float Animator::normalizedTime(int layer) const {
  const AnimatorController* machine = Loaded();
  if (!machine || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  const auto& ls = layers_[static_cast<size_t>(layer)];
  const auto& l = machine->layers()[static_cast<size_t>(layer)];
  return ls.time / StateLength(l.states[static_cast<size_t>(ls.state)]);
}

int Animator::layerCount() const {
  const AnimatorController* machine = Loaded();
  return machine ? static_cast<int>(machine->layers().size()) : 0;
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
  // Reads values_ and machine_ directly, relying on Advance having called Loaded first.
  const Value& v = values_[c.parameter];
  const Type type = machine_->parameters()[c.parameter].type;
  // A double holds each int and float value exactly, so both kinds can share the comparisons
  // below.
  double value = 0.0;
  switch (type) {
    case Type::Trigger:
    case Type::Bool:
      value = v.b ? 1.0 : 0.0;
      break;
    case Type::Int:
      value = v.i;
      break;
    case Type::Float:
      value = v.f;
      break;
  }
  switch (c.comparison) {
    case Cmp::IsSet:
      return v.b;
    case Cmp::Equals:
      return value == c.threshold;
    case Cmp::NotEqual:
      return value != c.threshold;
    case Cmp::Greater:
      return value > c.threshold;
    case Cmp::Less:
      return value < c.threshold;
    case Cmp::GreaterOrEqual:
      return value >= c.threshold;
    case Cmp::LessOrEqual:
      return value <= c.threshold;
  }
  return false;
}

void Animator::Advance(float dt) {
  const AnimatorController* machine = Loaded();
  if (!machine) return;
  // Layers run in order and share the parameters: a trigger used up by a transition on layer 0 is
  // already clear when layer 1 is tested.
  for (size_t li = 0; li < layers_.size(); ++li) {
    const auto& layer = machine->layers()[li];
    LayerState& ls = layers_[li];
    const auto& current = layer.states[static_cast<size_t>(ls.state)];
    ls.time += dt * current.speed * speed;
    if (ls.previous >= 0) {
      ls.previousTime += dt * layer.states[static_cast<size_t>(ls.previous)].speed * speed;
      // The fade runs on plain dt, while the state clocks are scaled. With `speed` 2 and state
      // speeds of 1, a 0.3-second fade still takes 0.3 seconds, but both clips move on by 0.6.
      ls.fade += dt;
      if (ls.fade >= ls.fadeDuration) ls.previous = -1;
    }
    // Not wrapped at the clip's end: on a 2-second clip an exit time of 0.75 is met at 1.5 seconds
    // and stays met as the clock runs on.
    const float normalized = ls.time / StateLength(current);
    // List order is priority: the first transition that passes the tests is taken, and the break
    // ends the search for this step.
    for (const auto& t : layer.transitions) {
      const bool any = t.from == AnimatorController::Transition::kAnyState;
      if (!any && t.from != ls.state) continue;
      if (any && t.to == ls.state && !t.canTransitionToSelf) continue;
      if (t.exitTime && normalized < *t.exitTime) continue;
      // An empty condition list passes, so such a transition depends on its exit time alone, or is
      // taken at once if it has none.
      if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                       [&](const auto& c) { return Holds(c); }))
        continue;
      // The transition uses up the triggers it needed; other triggers stay set.
      for (const auto& c : t.conditions)
        if (machine->parameters()[c.parameter].type == Type::Trigger)
          values_[c.parameter].b = false;
      const auto& next = layer.states[static_cast<size_t>(t.to)];
      // The offset is a fraction of the new state's length: 0.25 into a 2-second clip starts at
      // 0.5 seconds.
      LayerState entered{t.to, t.offset * StateLength(next)};
      if (t.duration > 0.0f) {
        // The state left keeps playing while the new one fades in over it.
        entered.previous = ls.state;
        entered.previousTime = ls.time;
        entered.fadeDuration = t.duration;
      }
      // A transition taken during a fade drops the older outgoing state; a layer blends two states
      // at most.
      ls = entered;
      missing_.clear();
      break;
    }
  }
  Apply();
}

Object* Animator::Target(const std::string& path) {
  if (path.empty()) return &object();
  // Held weakly, so a destroyed target falls through to a new search, which then overwrites the
  // entry.
  if (auto it = targets_.find(path); it != targets_.end())
    if (auto target = it->second.lock()) return target.get();
  // Spares a search of the whole tree on each step. Play and a taken transition clear the set, so
  // the path gets another chance then.
  if (missing_.contains(path)) return nullptr;
  // The path as written, else the last name anywhere below: a clip keeps working when a
  // model is nested one level deeper than its author assumed.
  Object* found = object().FindChild(path);
  if (!found) {
    const auto slash = path.find_last_of('/');
    // For "Body/ArmL" this looks for any descendant called "ArmL"; the first one found depth first
    // is used.
    found = FindDescendant(object(), slash == std::string::npos ? path : path.substr(slash + 1));
  }
  if (!found) {
    missing_.insert(path);
    Warn("@" + path, "a clip moves \"" + path + "\", which is not below this object");
    return nullptr;
  }
  targets_[path] = found->shared_from_this();
  return found;
}

void Animator::Apply() {
  const AnimatorController* machine = Loaded();
  if (!machine) return;
  std::vector<Pose> poses;

  struct Sample {
    Object* target;
    AnimatedProperty property;
    float rest;
    float from = 0.0f, to = 0.0f;  // the fading-out state's value, and the current state's
    bool hasFrom = false, hasTo = false;
  };
  std::vector<Sample> samples;
  auto sampleState = [&](const AnimatorController::State& state, float time, bool current) {
    if (!state.clip) return;
    const float local = state.clip->LocalTime(time);
    for (const auto& track : state.clip->tracks()) {
      Object* target = Target(track.path);
      if (!target) continue;
      // Must come before WritePoses changes the property, or an animated value would be kept as
      // the rest value.
      const float rest = RememberRest(*target, track.property);
      float value = track.curve.Evaluate(local);
      // An additive curve is an offset: rest 2 and curve 0.5 give 2.5. Active is left out, because
      // adding a rest of 1 would keep a shown object shown even at curve 0.
      if (state.clip->additive() && track.property != AnimatedProperty::Active) value += rest;
      // Both states of a fade meet in one sample per object and property. If two tracks of a state
      // reach the same property, the later one wins.
      auto it = std::find_if(samples.begin(), samples.end(), [&](const Sample& s) {
        return s.target == target && s.property == track.property;
      });
      if (it == samples.end()) it = samples.insert(samples.end(), {target, track.property, rest});
      (current ? it->to : it->from) = value;
      (current ? it->hasTo : it->hasFrom) = true;
    }
  };

  for (size_t li = 0; li < layers_.size(); ++li) {
    const auto& layer = machine->layers()[li];
    const LayerState& ls = layers_[li];
    // The bottom layer has nothing beneath it to mix with, so its own weight is ignored.
    const float weight = li == 0 ? 1.0f : layer.weight;
    // The layer is only left out of the pose; Advance still runs its clock and transitions.
    if (weight <= 0.0f) continue;
    samples.clear();
    const bool fading = ls.previous >= 0;
    if (fading) sampleState(layer.states[static_cast<size_t>(ls.previous)], ls.previousTime, false);
    sampleState(layer.states[static_cast<size_t>(ls.state)], ls.time, true);
    // No division by zero here: `previous` is set only by transitions with a duration above 0.
    const float blend = fading ? std::clamp(ls.fade / ls.fadeDuration, 0.0f, 1.0f) : 1.0f;
    for (const auto& s : samples) {
      Pose& p = PoseFor(poses, s.target);
      float& value = Slot(p, s.property);
      const uint32_t bit = 1u << static_cast<int>(s.property);
      // What lies under this layer: the layers below it, or the unanimated value.
      const float base = (p.written & bit) ? value : s.rest;
      // A state that lacks the property fades from or to what lies beneath. If only the outgoing
      // state has it, at 10 over a base of 0, a blend of 0.25 gives 10 + (0 - 10) * 0.25 = 7.5.
      const float from = s.hasFrom ? s.from : base;
      const float to = s.hasTo ? s.to : base;
      float layered = from + (to - from) * blend;
      // Shown or hidden has no halfway, so it switches at the middle of the fade.
      if (s.property == AnimatedProperty::Active) layered = blend < 0.5f ? from : to;
      // Base 2, layered 6 and weight 0.25 give 3. For Active, a layer hiding a shown object needs
      // a weight above 0.5, since exactly 0.5 still reads as shown.
      value = weight >= 1.0f ? layered : base + (layered - base) * weight;
      p.written |= bit;
    }
  }
  // What an earlier state moved and the current one leaves alone goes back to how it was
  // before any clip touched it.
  std::erase_if(rest_, [](const Rest& r) { return r.target.expired(); });
  // Expired entries were dropped just above, so lock() gives an object here.
  for (const auto& r : rest_) {
    auto target = r.target.lock();
    Pose& p = PoseFor(poses, target.get());
    const uint32_t bit = 1u << static_cast<int>(r.property);
    if (p.written & bit) continue;
    // The entry stays in rest_, so while no layer writes this property, each Apply sets it back,
    // even over a change made by game code.
    Slot(p, r.property) = r.value;
    p.written |= bit;
  }
  WritePoses(poses);
}

float Animator::RememberRest(Object& target, AnimatedProperty property) {
  // An expired entry locks to null and so cannot match a new object that happens to have the same
  // address.
  for (const auto& r : rest_)
    if (r.property == property && r.target.lock().get() == &target) return r.value;
  rest_.push_back({target.weak_from_this(), property, CurrentValue(target, property)});
  return rest_.back().value;
}

void Animator::OnEnable() {
  runtime().GetSystem<AnimationSystem>().Register(*this);
}

void Animator::OnDisable() {
  // Without an animation system there is no list to leave. The objects keep the pose last written;
  // disabling puts nothing back.
  if (auto* system = runtime().FindSystem<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine
