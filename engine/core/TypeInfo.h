#pragma once
// What the reflection knows of a component type: how to make one, its fields, its methods.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Object;

/// Turns a reference as written in data (scene id, object path) into an object.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// nullptr with `error` set when the reference cannot be resolved.
  virtual std::shared_ptr<Object> Resolve(const nlohmann::json& value,
                                          std::string& error) const = 0;
};

/// Maps objects of a copied template tree to their copies; others map to themselves.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const = 0;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  /// The component's own state: readable (scripts, dumps), never set from data.
  bool readOnly = false;
  /// The value as scene data writes it.
  std::function<nlohmann::json(const Component&)> read;
  /// Sets from scene data; returns an error text, empty on success.
  std::function<std::string(Component&, const nlohmann::json&, const RefResolver&)> write;
  /// Copies the value of one component to another of the same type (template copies).
  std::function<void(const Component&, Component&, const RefRemap&)> copy;
};

struct MethodInfo {
  std::string name;
  int arity = 0;  ///< 0 or 1
  std::string argTypeName;
  /// Calls with an optional argument; returns an error text, empty on success.
  std::function<std::string(Component&, const nlohmann::json*, const RefResolver*)> call;
  /// Checks an argument as scene data writes it, without calling (one-argument methods).
  std::function<std::string(const nlohmann::json&, const RefResolver&)> checkArgument;
};

enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookAppPause = 1u << 2,
  kHookStart = 1u << 3,
  kHookControllerHit = 1u << 4,
};

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  uint32_t hooks = 0;

  const FieldInfo* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
  const MethodInfo* FindMethod(std::string_view method) const {
    for (const auto& m : methods)
      if (m.name == method) return &m;
    return nullptr;
  }
};

}  // namespace engine
