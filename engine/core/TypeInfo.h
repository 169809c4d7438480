#pragma once
// What the reflection knows of a component type: how to make one, its fields, its methods.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Object;

/// What a description's fields and methods act on: a component, or an object itself (the
/// object's own descriptions, "Object" and "Transform", act on the object).
template <typename C, typename O>
class BasicSubject {
 public:
  BasicSubject(C& component) : component_(&component) {}  // NOLINT: converts by design
  BasicSubject(O& object) : object_(&object) {}           // NOLINT: converts by design
  template <typename C2, typename O2>
  BasicSubject(const BasicSubject<C2, O2>& other)  // NOLINT: a subject reads as a const one
      : component_(other.component()), object_(other.ownObject()) {}

  /// The component, or nullptr when the subject is an object.
  C* component() const { return component_; }
  /// The object when the subject is an object; nullptr for a component.
  O* ownObject() const { return object_; }

 private:
  C* component_ = nullptr;
  O* object_ = nullptr;
};
using Subject = BasicSubject<Component, Object>;
using ConstSubject = BasicSubject<const Component, const Object>;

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
  std::function<nlohmann::json(ConstSubject)> read;
  /// Sets from scene data; returns an error text, empty on success.
  std::function<std::string(Subject, const nlohmann::json&, const RefResolver&)> write;
  /// Copies the value of one component to another of the same type (template copies).
  std::function<void(ConstSubject, Subject, const RefRemap&)> copy;
};

struct MethodInfo {
  std::string name;
  int arity = 0;  ///< 0 or 1
  std::string argTypeName;
  /// Calls with an optional argument; returns an error text, empty on success.
  std::function<std::string(Subject, const nlohmann::json*, const RefResolver*)> call;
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

/// Steps [first, last), components of one class standing next to each other in the frame's
/// order, in that order, each only if Component::ReadyToStep: a class with many components
/// stepped every frame gives one (a static `UpdateRun`) to save a call per component.
using UpdateRun = void (*)(Component* const* first, Component* const* last, uint32_t frame);

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  uint32_t hooks = 0;
  UpdateRun updateRun = nullptr;
  /// What this description acts on in `object`: its first component of the type, or the
  /// object itself for the object's own descriptions; empty when the object has none.
  std::function<std::optional<Subject>(Object&)> on;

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
