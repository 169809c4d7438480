/*
 * Resolves a script's selector to an object: text starting with @ is looked up as a component type
 * and the scene is walked for a carrier, other text goes to the runtime's own lookup. Each failure
 * returns null with its own message.
 */
#include "app/ObjectSelector.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace app {

engine::Object* ObjectSelector::Find(engine::Runtime& runtime, std::string_view selector,
                                     std::string& error) {
  const std::string where = " in scene \"" + runtime.activeScene().name() + "\"";
  if (!IsTypeSelector(selector)) {
    engine::Object* object = runtime.FindIncludingHidden(selector);
    if (!object) error = "no object named \"" + std::string(selector) + "\"" + where;
    return object;
  }
  const std::string typeName(selector.substr(1));
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
  if (!type) {
    error = "\"" + typeName + "\" is not a component type";
    return nullptr;
  }
  engine::Object* found = nullptr;
  runtime.ForEachObject([&](engine::Object& o) {
    // The walk goes on after a match, so testing found keeps the first carrier; a type with no on
    // function matches nothing.
    if (!found && type->on && type->on(o)) found = &o;
  });
  if (!found) error = "no object carries a " + typeName + where;
  return found;
}

}  // namespace app
