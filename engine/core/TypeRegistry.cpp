/*
 * Keeps one process-wide map from type name to description, which registrars fill and lookups
 * read.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  // Built on the first call, so a registrar running during static initialisation finds it ready.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeInfo* info) {
  // emplace keeps the first entry under a name.
  auto [it, inserted] = types_.emplace(info->name, info);
  if (!inserted && it->second != info)
    Log::EngineError("component type registered twice: " + info->name);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, info] : types_) all.push_back(info);
  return all;
}

}  // namespace engine
