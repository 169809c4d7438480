#pragma once
// Registers a described class under its name when the program starts: the component
// classes, and the object's own descriptions ("Object", "Transform").
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Component;
template <typename T>
class TypeBuilder;

template <typename T>
struct TypeRegistrar {
  explicit TypeRegistrar(const char* name) { TypeRegistry::Instance().Add(&Build(name)); }

  static const TypeInfo& Info(const char* name) { return Build(name); }

 private:
  static TypeInfo& Build(const char* name);
  static void AddHooks(TypeInfo& info);
};

}  // namespace engine
