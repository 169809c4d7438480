#pragma once
// The headphone hint: shown on the very first start of its scene, never again.
#include "engine/core/Component.h"

namespace game {

class HeadhPhone : public engine::Component {
  KESTREL_COMPONENT(HeadhPhone)
 public:
  /// The hint object.
  engine::ObjectRef headPhone;
  /// The stored "HeadPhone" value as read at start (1 after the first start).
  int value = 0;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<HeadhPhone>& t) {
    t.Field("headPhone", &HeadhPhone::headPhone).Field("value", &HeadhPhone::value);
  }
};

}  // namespace game
