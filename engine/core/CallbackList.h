#pragma once
// A list of calls that scene data wires to an event (a button's click, a slider's change):
// each entry names a target object, a component type on it, a method and an optional
// argument. Invoking the list calls each entry in order.
//
// In scene files:  [{"target": {"ref": "hero"}, "component": "Runner", "method": "MoveLane",
//                    "argument": true}]
// "Object" names the object's own description ("SetActive" with a bool).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {

struct CallbackEntry {
  ObjectRef target;
  std::string component;
  std::string method;
  bool hasArgument = false;
  nlohmann::json argument;  ///< As written; references are resolved into argumentObject.
  ObjectRef argumentObject;
};

class CallbackList {
 public:
  std::vector<CallbackEntry> entries;

  /// Calls each entry in order; a missing target or method is logged and skipped.
  void Invoke() const;
  bool empty() const { return entries.empty(); }
  /// Adds an entry from code.
  void Add(Object& target, std::string component, std::string method,
           nlohmann::json argument = nullptr);
};

template <>
struct FieldCodec<CallbackList> {
  static std::string Name() { return "callback list"; }
  static nlohmann::json Write(const CallbackList& list);
  static std::string Read(const nlohmann::json& j, CallbackList& list, const RefResolver& r);
  static void Copy(const CallbackList& src, CallbackList& dst, const RefRemap& remap);
};

}  // namespace engine
