#pragma once
// Shows and hides the scene objects a component was given. A scene may leave such a field
// empty (a level without tutorial hints); the switch then does nothing rather than cut
// the rest of the step short.
#include "engine/core/Object.h"

namespace game {

class ObjectSwitch {
 public:
  static void Set(const engine::ObjectRef& object, bool shown) {
    if (engine::Object* o = object.get()) o->SetActive(shown);
  }
  static void Show(const engine::ObjectRef& object) { Set(object, true); }
  static void Hide(const engine::ObjectRef& object) { Set(object, false); }
};

}  // namespace game
