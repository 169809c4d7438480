#pragma once
// How scripts name an object: its name, a slash path from a root ("Canvas/LosePanel"), or
// `@Type`, the first object in scene order that carries a component of that type. Hidden
// objects count in every form, so scripts can reach a panel before it is shown, and
// `@Type` keeps scripts working when a scene renames its objects.
#include <string>
#include <string_view>

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace app {

class ObjectSelector {
 public:
  /// The object, or nullptr with `error` saying what was not found.
  static engine::Object* Find(engine::Runtime& runtime, std::string_view selector,
                              std::string& error);
  static bool IsTypeSelector(std::string_view selector) {
    return !selector.empty() && selector.front() == '@';
  }
};

}  // namespace app
