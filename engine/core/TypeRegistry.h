#pragma once
// Every registered component type, by class name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  void Add(TypeInfo* info);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, TypeInfo*, std::less<>> types_;
};

}  // namespace engine
