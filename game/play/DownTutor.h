#pragma once
// A place kept for a slide prompt of the tutorial; it does nothing.
#include "engine/core/Component.h"

namespace game {

class DownTutor : public engine::Component {
  KESTREL_COMPONENT(DownTutor)
 public:
  static void Describe(engine::TypeBuilder<DownTutor>&) {}
};

}  // namespace game
