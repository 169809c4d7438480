#include "engine/core/CallbackList.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

/// Hands the argument's resolved object to the method's codec.
class ArgumentResolver : public RefResolver {
 public:
  explicit ArgumentResolver(const ObjectRef& object) : object_(object) {}
  std::shared_ptr<Object> Resolve(const nlohmann::json&, std::string& error) const override {
    auto o = object_.lock();
    if (!o) error = "the argument's object is gone";
    return o;
  }

 private:
  const ObjectRef& object_;
};

bool IsReference(const nlohmann::json& j) {
  return j.is_object() && j.contains("ref");
}

}  // namespace

void CallbackList::Add(Object& target, std::string component, std::string method,
                       nlohmann::json argument) {
  CallbackEntry e;
  e.target = &target;
  e.component = std::move(component);
  e.method = std::move(method);
  e.hasArgument = !argument.is_null();
  e.argument = std::move(argument);
  entries.push_back(std::move(e));
}

void CallbackList::Invoke() const {
  // Copy: a call may change the list (a button rewired by its own click).
  const auto calls = entries;
  for (const auto& e : calls) {
    Object* target = e.target.get();
    if (!target) {
      Log::EngineError("callback " + e.component + "." + e.method + ": its target is gone");
      continue;
    }
    if (e.component == "Object") {
      if (e.method == "SetActive" && e.argument.is_boolean())
        target->SetActive(e.argument.get<bool>());
      else
        Log::EngineError("callback Object." + e.method + " on '" + target->name() +
                         "': objects offer SetActive(bool) only");
      continue;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(e.component);
    Component* component = type ? target->GetComponent(*type) : nullptr;
    if (!component) {
      Log::EngineError("callback " + e.component + "." + e.method + ": '" + target->name() +
                       "' has no " + e.component);
      continue;
    }
    const MethodInfo* method = type->FindMethod(e.method);
    if (!method) {
      Log::EngineError("callback: " + e.component + " has no method " + e.method);
      continue;
    }
    ArgumentResolver resolver(e.argumentObject);
    SafeCall(*component, e.method, [&] {
      auto err = method->call(*component, e.hasArgument ? &e.argument : nullptr, &resolver);
      if (!err.empty()) Log::EngineError("callback " + e.component + "." + e.method + ": " + err);
    });
  }
}

nlohmann::json FieldCodec<CallbackList>::Write(const CallbackList& list) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& e : list.entries) {
    nlohmann::json j = {{"target", WriteObjectReference(e.target.get())},
                        {"component", e.component},
                        {"method", e.method}};
    if (e.hasArgument)
      j["argument"] =
          IsReference(e.argument) ? WriteObjectReference(e.argumentObject.get()) : e.argument;
    a.push_back(std::move(j));
  }
  return a;
}

std::string FieldCodec<CallbackList>::Read(const nlohmann::json& j, CallbackList& list,
                                           const RefResolver& r) {
  if (!j.is_array()) return "expected a list of {target, component, method, argument}";
  CallbackList out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& item = j[i];
    const std::string at = "entry " + std::to_string(i) + ": ";
    if (!item.is_object() || !item.contains("target") || !item.contains("component") ||
        !item.contains("method") || !item["component"].is_string() || !item["method"].is_string())
      return at + "expected {target, component, method, argument}";
    for (const auto& [key, value] : item.items())
      if (key != "target" && key != "component" && key != "method" && key != "argument")
        return at + "unknown key \"" + key + "\"";
    CallbackEntry e;
    std::string error;
    auto target = r.Resolve(item["target"], error);
    if (!target) return at + error;
    e.target = target;
    e.component = item["component"].get<std::string>();
    e.method = item["method"].get<std::string>();
    if (e.component == "Object") {
      // Wrong wiring is found when the scene loads, not when the button is pressed.
      if (e.method != "SetActive")
        return at + "Object has no method \"" + e.method + "\" (objects offer SetActive)";
      if (!item.contains("argument") || !item["argument"].is_boolean())
        return at + "Object.SetActive needs an argument (bool)";
    } else {
      const TypeInfo* type = TypeRegistry::Instance().Find(e.component);
      if (!type) return at + "unknown component type \"" + e.component + "\"";
      const MethodInfo* method = type->FindMethod(e.method);
      if (!method) return at + e.component + " has no method \"" + e.method + "\"";
      if (method->arity == 1 && !item.contains("argument"))
        return at + e.component + "." + e.method + " needs an argument (" + method->argTypeName +
               ")";
      if (method->arity == 1 && method->checkArgument) {
        const auto err = method->checkArgument(item["argument"], r);
        if (!err.empty()) return at + e.component + "." + e.method + " argument: " + err;
      }
    }
    if (item.contains("argument")) {
      e.hasArgument = true;
      e.argument = item["argument"];
      if (IsReference(e.argument)) {
        auto argObject = r.Resolve(e.argument, error);
        if (!argObject) return at + "argument: " + error;
        e.argumentObject = argObject;
      }
    }
    out.entries.push_back(std::move(e));
  }
  list = std::move(out);
  return {};
}

void FieldCodec<CallbackList>::Copy(const CallbackList& src, CallbackList& dst,
                                    const RefRemap& remap) {
  dst = src;
  for (auto& e : dst.entries) {
    e.target = remap.Map(e.target.lock());
    e.argumentObject = remap.Map(e.argumentObject.lock());
  }
}

}  // namespace engine
