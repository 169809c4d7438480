/*
 * Turns a controller description in JSON into a finished AnimatorController, or into one error
 * text. Parse reads the parameters first and then the layers, and a layer reads its states before
 * its default and its transitions, because later parts refer to earlier ones by name and store
 * them as indices. The Read helpers fill the object they are handed and return false on a problem.
 * The callbacks that run for each item return nothing, so their callers look at the reader's ok()
 * afterwards.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentReader.h"
#include "engine/core/OutsideText.h"

namespace engine {
namespace {

using Range = ContentReader::Range;

// Accepts two forms: "Jump": "trigger", where the value itself is the type, and an object with
// "type" and an optional "default". Only the default field that matches the type is written.
bool ReadParameter(const std::string& name, const ContentReader& j,
                   AnimatorController::Parameter& p) {
  using Type = AnimatorController::ParameterType;
  p.name = name;
  const bool full = j.json().is_object();
  if (full && !j.Has("type"))
    return j.Problem("expected { \"type\": \"bool\" | \"trigger\" | \"int\" | \"float\" }");
  const ContentReader type = full ? j.Member("type") : j;
  if (!type.Choice(p.type,
                   {{"bool", Type::Bool},
                    {"trigger", Type::Trigger},
                    {"int", Type::Int},
                    {"float", Type::Float}},
                   "the type is \"bool\", \"trigger\", \"int\" or \"float\""))
    return false;
  // Without a default the initial values in Parameter stand: false, 0 or 0.0.
  const ContentReader value = j.Member("default");
  if (!value.present()) return true;
  const std::string problem =
      std::string("expected a ") + AnimatorController::TypeName(p.type) + " value";
  switch (p.type) {
    case Type::Bool:
      return value.Bool(p.defaultBool, problem);
    case Type::Int:
      // The integer test comes first so that 3.0, which the JSON library stores as a float, is
      // refused for an int.
      return value.json().is_number_integer() ? value.Integer(p.defaultInt, {}, problem)
                                              : value.Problem(problem);
    case Type::Float:
      return value.Number(p.defaultFloat, {}, problem);
    // A trigger has no default value, so giving one leads to the problem after the switch.
    case Type::Trigger:
      break;
  }
  return value.Problem(problem);
}

/// The comparison of ["Int", ">=", 3]; ["Bool", true] compares with "==".
bool ReadOperator(const ContentReader& c, AnimatorController::Comparison& comparison) {
  using Cmp = AnimatorController::Comparison;
  static const std::pair<const char*, Cmp> kOperators[] = {
      {"==", Cmp::Equals}, {"!=", Cmp::NotEqual},       {">", Cmp::Greater},
      {"<", Cmp::Less},    {">=", Cmp::GreaterOrEqual}, {"<=", Cmp::LessOrEqual}};
  std::string op = "==";
  if (c.json().size() == 3) {
    if (!c.json()[1].is_string())
      return c.Problem("expected an operator: \"==\", \"!=\", \">\", \"<\", \">=\" or \"<=\"");
    op = c.json()[1].get<std::string>();
  }
  for (const auto& [text, value] : kOperators)
    if (op == text) {
      comparison = value;
      return true;
    }
  return c.Problem("unknown operator " + OutsideText::Quote(op));
}

// Resolves the parameter name to an index and the value to a double, so one Condition layout
// serves all types. The controller must already hold its parameters, and their order must not
// change afterwards.
bool ReadCondition(const ContentReader& c, const AnimatorController& controller,
                   AnimatorController::Condition& condition) {
  using Type = AnimatorController::ParameterType;
  using Cmp = AnimatorController::Comparison;
  const auto& j = c.json();
  // Emptiness is tested before j[0], since indexing past the end of a const JSON array is
  // undefined.
  if (!j.is_array() || j.empty() || j.size() > 3 || !j[0].is_string())
    return c.Problem("expected [\"Trigger\"], [\"Bool\", true] or [\"Number\", \">\", 3]");
  const auto name = j[0].get<std::string>();
  const auto index = controller.FindParameter(name);
  if (!index) return c.Problem("no parameter " + OutsideText::Quote(name));
  condition.parameter = *index;
  const Type type = controller.parameters()[*index].type;
  if (j.size() == 1) {
    if (type != Type::Trigger && type != Type::Bool)
      return c.Problem("\"" + name + "\" is a number: compare it, e.g. [\"" + name +
                       "\", \">\", 0]");
    // ["Grounded"] on a bool becomes Equals with 1.0, the same condition as ["Grounded", true]; on
    // a trigger it becomes IsSet.
    condition.comparison = type == Type::Trigger ? Cmp::IsSet : Cmp::Equals;
    condition.threshold = 1.0;
    return true;
  }
  if (type == Type::Trigger) return c.Problem("a trigger condition is just [\"" + name + "\"]");
  if (!ReadOperator(c, condition.comparison)) return false;
  const Cmp cmp = condition.comparison;
  const nlohmann::json& value = j.back();
  // ["Idle", "!=", true] becomes NotEqual with 1.0. Ordering operators are refused because 0 and 1
  // only encode false and true.
  if (type == Type::Bool) {
    if (!value.is_boolean() || (cmp != Cmp::Equals && cmp != Cmp::NotEqual))
      return c.Problem("a bool is compared with true or false (\"==\" or \"!=\")");
    condition.threshold = value.get<bool>() ? 1.0 : 0.0;
    return true;
  }
  if (!value.is_number() || (type == Type::Int && !value.is_number_integer()))
    return c.Problem(type == Type::Int ? "expected a whole number" : "expected a number");
  // A float that changes in steps can pass a value without ever being equal to it, so only ordered
  // comparisons are accepted.
  if (type == Type::Float && (cmp == Cmp::Equals || cmp == Cmp::NotEqual))
    return c.Problem("floats are compared with \">\", \"<\", \">=\" or \"<=\"");
  condition.threshold = value.get<double>();
  return true;
}

bool ReadState(const std::string& stateName, const ContentReader& s,
               const AnimatorController::ClipSource& clips, AnimatorController::State& state) {
  state.name = stateName;
  std::string clip;
  if (!s.ExpectObject("expected { \"clip\": \"name\", \"speed\": 1 }") ||
      !s.AllowedKeys({"clip", "speed"}) || !s.Text("clip", clip, "expected a clip name"))
    return false;
  // A state without a clip keeps the null pointer, which is allowed. A clip that is named but not
  // found is a problem, reported at the "clip" member with the text that the clip source gave.
  if (s.Has("clip")) {
    std::string problem;
    state.clip = clips(clip, problem);
    if (!state.clip) return s.Member("clip").Problem(problem);
  }
  return s.Number("speed", state.speed);
}

bool ReadTransition(const ContentReader& t, const AnimatorController& controller,
                    const AnimatorController::Layer& layer, AnimatorController::Transition& tr) {
  using Transition = AnimatorController::Transition;
  if (!t.json().is_object() || !t.Member("from").json().is_string() ||
      !t.Member("to").json().is_string())
    return t.Problem("expected { \"from\": \"state\", \"to\": \"state\", \"conditions\": ... }");
  if (!t.AllowedKeys(
          {"from", "to", "conditions", "exitTime", "offset", "duration", "canTransitionToSelf"}))
    return false;
  const auto from = t.Member("from").json().get<std::string>();
  const auto to = t.Member("to").json().get<std::string>();
  tr.from = from == "Any State" ? Transition::kAnyState : layer.FindState(from);
  tr.to = layer.FindState(to);
  // FindState returns -1 for an unknown name, which is also the value of kAnyState. Only the test
  // on the text tells the two apart; without it a misspelt "from" would become a transition from
  // any state.
  if (from != "Any State" && tr.from < 0)
    return t.Member("from").Problem("no state " + OutsideText::Quote(from));
  if (tr.to < 0) return t.Member("to").Problem("no state " + OutsideText::Quote(to));
  const ContentReader conditions = t.Member("conditions");
  if (conditions.present() && conditions.ExpectArray("expected a list of conditions"))
    conditions.ForEachItem([&](size_t, const ContentReader& c) {
      AnimatorController::Condition condition;
      if (ReadCondition(c, controller, condition)) tr.conditions.push_back(condition);
    });
  float exitTime = 0.0f;
  // The callback above drops a bad condition and carries on, so ok() is what keeps a transition
  // that lost a condition from being accepted.
  if (!t.ok() ||
      !t.Number("exitTime", exitTime, Range::AtLeast(0.0),
                "expected a normalised time (0 or more)") ||
      !t.Number("offset", tr.offset, {}, "expected a normalised time") ||
      !t.Number("duration", tr.duration, Range::AtLeast(0.0), "expected seconds (0 or more)") ||
      !t.Bool("canTransitionToSelf", tr.canTransitionToSelf))
    return false;
  // Set only when the key is there, so that an exit time of 0 differs from having none.
  if (t.Has("exitTime")) tr.exitTime = exitTime;
  // An empty list of conditions holds at once, so with no exit time either nothing would hold the
  // transition back.
  if (tr.conditions.empty() && !tr.exitTime)
    return t.Problem("a transition needs conditions or an exit time");
  return true;
}

bool ReadLayer(const ContentReader& j, const AnimatorController& controller,
               const AnimatorController::ClipSource& clips, AnimatorController::Layer& layer) {
  using Transition = AnimatorController::Transition;
  const ContentReader states = j.Member("states");
  if (!j.json().is_object() || !states.json().is_object() || states.json().empty())
    return states.Problem("expected { \"state name\": { \"clip\": ... }, ... }");
  // "parameters" is in the list because in the form without "layers" the root object itself is
  // read here as the layer.
  if (!j.AllowedKeys(
          {"name", "weight", "default", "states", "transitions", "parameters", "comment"}))
    return false;
  // Otherwise the name that Parse put in beforehand stays.
  if (j.Member("name").json().is_string()) j.Text("name", layer.name);
  if (!j.Number("weight", layer.weight, Range::Between(0.0, 1.0), "expected 0 to 1") ||
      !states.ForEachMember([&](const std::string& name, const ContentReader& s) {
        AnimatorController::State state;
        if (ReadState(name, s, clips, state)) layer.states.push_back(std::move(state));
      }))
    return false;
  if (const ContentReader initial = j.Member("default"); initial.present()) {
    const auto name = initial.json().is_string() ? initial.json().get<std::string>() : "";
    layer.defaultState = layer.FindState(name);
    if (layer.defaultState < 0) return initial.Problem("no state " + OutsideText::Quote(name));
  } else if (layer.states.size() > 1) {
    // With one state defaultState stays 0, which is that state; with more, the choice has to be
    // written down.
    return j.Problem("several states: name the \"default\" one");
  }
  // Two lists keep the file order within each group: idle to run, Any State to idle, jump to run
  // ends up as Any State to idle, idle to run, jump to run.
  std::vector<Transition> any, own;
  const ContentReader transitions = j.Member("transitions");
  if (transitions.present() && transitions.ExpectArray("expected a list of transitions"))
    transitions.ForEachItem([&](size_t, const ContentReader& t) {
      Transition tr;
      if (ReadTransition(t, controller, layer, tr))
        (tr.from == Transition::kAnyState ? any : own).push_back(std::move(tr));
    });
  layer.transitions = std::move(any);
  layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
  // Covers problems in single transitions, which the callback does not pass on.
  return j.ok();
}

}  // namespace

// The first match wins. Transitions and defaultState keep the index, so states must not be
// reordered once they are set.
int AnimatorController::Layer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

std::optional<size_t> AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == parameter) return i;
  return std::nullopt;
}

const char* AnimatorController::TypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Trigger:
      return "trigger";
    case ParameterType::Int:
      return "int";
    case ParameterType::Float:
      return "float";
  }
  return "?";
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& d,
                                                                    std::string name,
                                                                    const ClipSource& clips,
                                                                    std::string& error) {
  const ContentReader r(d);  // the caller puts the file in front
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = std::move(name);
  const ContentReader parameters = r.Member("parameters");
  const ContentReader layers = r.Member("layers");
  if (r.ExpectObject("expected { \"parameters\": ..., \"layers\": [ ... ] }") &&
      (!parameters.present() || parameters.ExpectObject("expected { \"name\": \"bool\", ... }")) &&
      parameters.ForEachMember([&](const std::string& key, const ContentReader& value) {
        Parameter p;
        if (ReadParameter(key, value, p)) controller->parameters_.push_back(std::move(p));
      })) {
    if (!layers.present()) {
      Layer layer;
      layer.name = "Base Layer";
      if (ReadLayer(r, *controller, clips, layer)) controller->layers_.push_back(std::move(layer));
    } else if (r.AllowedKeys({"parameters", "layers", "comment"},
                             "unknown key (the states belong in a layer)") &&
               layers.ExpectArray("expected a list of layers")) {
      // An empty list gives the callback nothing to visit, so without this line a controller with
      // no layers would pass.
      if (layers.json().empty()) layers.Problem("expected a list of layers");
      layers.ForEachItem([&](size_t i, const ContentReader& item) {
        Layer layer;
        layer.name = "Layer " + std::to_string(i);
        if (ReadLayer(item, *controller, clips, layer))
          controller->layers_.push_back(std::move(layer));
      });
    }
  }
  // Any problem found on the way discards the whole controller, including the layers already read.
  if (!r.ok()) {
    error = r.error();
    return nullptr;
  }
  return controller;
}

}  // namespace engine
