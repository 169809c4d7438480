#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::string At(const std::string& place, const std::string& problem) {
  return " at " + place + ": " + problem;
}

bool ReadParameter(const std::string& name, const nlohmann::json& j,
                   AnimatorController::Parameter& p, const std::string& place, std::string& error) {
  using Type = AnimatorController::ParameterType;
  p.name = name;
  const nlohmann::json* type = &j;
  if (j.is_object()) {
    if (!j.contains("type")) {
      error = At(place, "expected { \"type\": \"bool\" | \"trigger\" | \"int\" | \"float\" }");
      return false;
    }
    type = &j["type"];
  }
  const std::string typeName = type->is_string() ? type->get<std::string>() : "";
  if (typeName == "bool")
    p.type = Type::Bool;
  else if (typeName == "trigger")
    p.type = Type::Trigger;
  else if (typeName == "int")
    p.type = Type::Int;
  else if (typeName == "float")
    p.type = Type::Float;
  else {
    error = At(place, "the type is \"bool\", \"trigger\", \"int\" or \"float\"");
    return false;
  }
  if (!j.is_object() || !j.contains("default")) return true;
  const auto& d = j["default"];
  const bool ok = (p.type == Type::Bool && d.is_boolean()) ||
                  (p.type == Type::Int && d.is_number_integer()) ||
                  (p.type == Type::Float && d.is_number());
  if (!ok) {
    error = At(place + "/default", std::string("expected a ") + typeName + " value");
    return false;
  }
  if (p.type == Type::Bool) p.defaultBool = d.get<bool>();
  if (p.type == Type::Int) p.defaultInt = d.get<int>();
  if (p.type == Type::Float) p.defaultFloat = d.get<float>();
  return true;
}

bool ReadCondition(const nlohmann::json& j, const AnimatorController& controller,
                   AnimatorController::Condition& c, const std::string& place, std::string& error) {
  using Type = AnimatorController::ParameterType;
  using Cmp = AnimatorController::Comparison;
  if (!j.is_array() || j.empty() || j.size() > 3 || !j[0].is_string()) {
    error = At(place, "expected [\"Trigger\"], [\"Bool\", true] or [\"Number\", \">\", 3]");
    return false;
  }
  const auto name = j[0].get<std::string>();
  const auto index = controller.FindParameter(name);
  if (!index) {
    error = At(place, "no parameter \"" + name + "\"");
    return false;
  }
  c.parameter = *index;
  const Type type = controller.parameters()[*index].type;
  if (j.size() == 1) {
    if (type != Type::Trigger && type != Type::Bool) {
      error =
          At(place, "\"" + name + "\" is a number: compare it, e.g. [\"" + name + "\", \">\", 0]");
      return false;
    }
    c.comparison = type == Type::Trigger ? Cmp::IsSet : Cmp::Equals;
    c.threshold = 1.0;
    return true;
  }
  if (type == Type::Trigger) {
    error = At(place, "a trigger condition is just [\"" + name + "\"]");
    return false;
  }
  const nlohmann::json& value = j.back();
  std::string op = "==";
  if (j.size() == 3) {
    if (!j[1].is_string()) {
      error = At(place, "expected an operator: \"==\", \"!=\", \">\", \"<\", \">=\" or \"<=\"");
      return false;
    }
    op = j[1].get<std::string>();
  }
  if (op == "==")
    c.comparison = Cmp::Equals;
  else if (op == "!=")
    c.comparison = Cmp::NotEqual;
  else if (op == ">")
    c.comparison = Cmp::Greater;
  else if (op == "<")
    c.comparison = Cmp::Less;
  else if (op == ">=")
    c.comparison = Cmp::GreaterOrEqual;
  else if (op == "<=")
    c.comparison = Cmp::LessOrEqual;
  else {
    error = At(place, "unknown operator \"" + op + "\"");
    return false;
  }
  if (type == Type::Bool) {
    if (!value.is_boolean() || (c.comparison != Cmp::Equals && c.comparison != Cmp::NotEqual)) {
      error = At(place, "a bool is compared with true or false (\"==\" or \"!=\")");
      return false;
    }
    c.threshold = value.get<bool>() ? 1.0 : 0.0;
    return true;
  }
  if (!value.is_number() || (type == Type::Int && !value.is_number_integer())) {
    error =
        At(place, std::string("expected ") + (type == Type::Int ? "a whole number" : "a number"));
    return false;
  }
  if (type == Type::Float && (c.comparison == Cmp::Equals || c.comparison == Cmp::NotEqual)) {
    error = At(place, "floats are compared with \">\", \"<\", \">=\" or \"<=\"");
    return false;
  }
  c.threshold = value.get<double>();
  return true;
}

bool ReadLayer(const nlohmann::json& j, const AnimatorController& controller,
               const AnimatorController::ClipSource& clips, AnimatorController::Layer& layer,
               const std::string& place, std::string& error) {
  using Transition = AnimatorController::Transition;
  if (!j.is_object() || !j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
    error = At(place + "/states", "expected { \"state name\": { \"clip\": ... }, ... }");
    return false;
  }
  for (const auto& [key, value] : j.items())
    if (key != "name" && key != "weight" && key != "default" && key != "states" &&
        key != "transitions" && key != "parameters" && key != "comment") {
      error = At(place + "/" + key, "unknown key");
      return false;
    }
  if (j.contains("name") && j["name"].is_string()) layer.name = j["name"].get<std::string>();
  if (j.contains("weight")) {
    if (!j["weight"].is_number() || j["weight"].get<double>() < 0.0 ||
        j["weight"].get<double>() > 1.0) {
      error = At(place + "/weight", "expected 0 to 1");
      return false;
    }
    layer.weight = j["weight"].get<float>();
  }
  for (const auto& [stateName, s] : j["states"].items()) {
    const std::string at = place + "/states/" + stateName;
    AnimatorController::State state;
    state.name = stateName;
    if (!s.is_object()) {
      error = At(at, "expected { \"clip\": \"name\", \"speed\": 1 }");
      return false;
    }
    for (const auto& [key, value] : s.items())
      if (key != "clip" && key != "speed") {
        error = At(at + "/" + key, "unknown key");
        return false;
      }
    if (s.contains("clip")) {
      if (!s["clip"].is_string()) {
        error = At(at + "/clip", "expected a clip name");
        return false;
      }
      std::string problem;
      state.clip = clips(s["clip"].get<std::string>(), problem);
      if (!state.clip) {
        error = At(at + "/clip", problem);
        return false;
      }
    }
    if (s.contains("speed")) {
      if (!s["speed"].is_number()) {
        error = At(at + "/speed", "expected a number");
        return false;
      }
      state.speed = s["speed"].get<float>();
    }
    layer.states.push_back(std::move(state));
  }
  if (j.contains("default")) {
    const auto name = j["default"].is_string() ? j["default"].get<std::string>() : "";
    layer.defaultState = layer.FindState(name);
    if (layer.defaultState < 0) {
      error = At(place + "/default", "no state \"" + name + "\"");
      return false;
    }
  } else if (layer.states.size() > 1) {
    error = At(place, "several states: name the \"default\" one");
    return false;
  }
  std::vector<Transition> any, own;
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) {
      error = At(place + "/transitions", "expected a list of transitions");
      return false;
    }
    for (size_t i = 0; i < j["transitions"].size(); ++i) {
      const auto& t = j["transitions"][i];
      const std::string at = place + "/transitions/" + std::to_string(i);
      if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
          !t["to"].is_string()) {
        error = At(at, "expected { \"from\": \"state\", \"to\": \"state\", \"conditions\": ... }");
        return false;
      }
      for (const auto& [key, value] : t.items())
        if (key != "from" && key != "to" && key != "conditions" && key != "exitTime" &&
            key != "offset" && key != "duration" && key != "canTransitionToSelf") {
          error = At(at + "/" + key, "unknown key");
          return false;
        }
      Transition tr;
      const auto from = t["from"].get<std::string>();
      const auto to = t["to"].get<std::string>();
      tr.from = from == "Any State" ? Transition::kAnyState : layer.FindState(from);
      tr.to = layer.FindState(to);
      if (from != "Any State" && tr.from < 0) {
        error = At(at + "/from", "no state \"" + from + "\"");
        return false;
      }
      if (tr.to < 0) {
        error = At(at + "/to", "no state \"" + to + "\"");
        return false;
      }
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) {
          error = At(at + "/conditions", "expected a list of conditions");
          return false;
        }
        for (size_t c = 0; c < t["conditions"].size(); ++c) {
          AnimatorController::Condition condition;
          if (!ReadCondition(t["conditions"][c], controller, condition,
                             at + "/conditions/" + std::to_string(c), error))
            return false;
          tr.conditions.push_back(condition);
        }
      }
      if (t.contains("exitTime")) {
        if (!t["exitTime"].is_number() || t["exitTime"].get<double>() < 0.0) {
          error = At(at + "/exitTime", "expected a normalised time (0 or more)");
          return false;
        }
        tr.exitTime = t["exitTime"].get<float>();
      }
      if (t.contains("offset")) {
        if (!t["offset"].is_number()) {
          error = At(at + "/offset", "expected a normalised time");
          return false;
        }
        tr.offset = t["offset"].get<float>();
      }
      if (t.contains("duration")) {
        if (!t["duration"].is_number() || t["duration"].get<double>() < 0.0) {
          error = At(at + "/duration", "expected seconds (0 or more)");
          return false;
        }
        tr.duration = t["duration"].get<float>();
      }
      if (t.contains("canTransitionToSelf")) {
        if (!t["canTransitionToSelf"].is_boolean()) {
          error = At(at + "/canTransitionToSelf", "expected true or false");
          return false;
        }
        tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
      }
      if (tr.conditions.empty() && !tr.exitTime) {
        error = At(at, "a transition needs conditions or an exit time");
        return false;
      }
      (tr.from == Transition::kAnyState ? any : own).push_back(std::move(tr));
    }
  }
  layer.transitions = std::move(any);
  layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
  return true;
}

}  // namespace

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
  if (!d.is_object()) {
    error = ": expected { \"parameters\": ..., \"layers\": [ ... ] }";
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = std::move(name);
  if (d.contains("parameters")) {
    if (!d["parameters"].is_object()) {
      error = At("/parameters", "expected { \"name\": \"bool\", ... }");
      return nullptr;
    }
    for (const auto& [key, value] : d["parameters"].items()) {
      Parameter p;
      if (!ReadParameter(key, value, p, "/parameters/" + key, error)) return nullptr;
      controller->parameters_.push_back(std::move(p));
    }
  }
  if (d.contains("layers")) {
    for (const auto& [key, value] : d.items())
      if (key != "parameters" && key != "layers" && key != "comment") {
        error = At("/" + key, "unknown key (the states belong in a layer)");
        return nullptr;
      }
    if (!d["layers"].is_array() || d["layers"].empty()) {
      error = At("/layers", "expected a list of layers");
      return nullptr;
    }
    for (size_t i = 0; i < d["layers"].size(); ++i) {
      Layer layer;
      layer.name = "Layer " + std::to_string(i);
      if (!ReadLayer(d["layers"][i], *controller, clips, layer, "/layers/" + std::to_string(i),
                     error))
        return nullptr;
      controller->layers_.push_back(std::move(layer));
    }
  } else {
    Layer layer;
    layer.name = "Base Layer";
    if (!ReadLayer(d, *controller, clips, layer, "", error)) return nullptr;
    controller->layers_.push_back(std::move(layer));
  }
  return controller;
}

}  // namespace engine
