#pragma once
// A place kept for a slide prompt of the tutorial; it does nothing.
#include "engine/core/Component.h"

namespace game {

class DownArrow : public engine::Component {
  KESTREL_COMPONENT(DownArrow)
 public:
  static void Describe(engine::TypeBuilder<DownArrow>&) {}
};

}  // namespace game
