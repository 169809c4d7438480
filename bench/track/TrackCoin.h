#pragma once
// A coin of the track: a trigger sphere that counts once, the first time a runner enters it.
//
// Being picked up hides the coin but keeps its trigger in the scene, as a coin whose
// picture is switched off would: later entries still arrive and are ignored.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace kestrel::bench {

class TrackCoin : public engine::Component {
  KESTREL_COMPONENT(TrackCoin)
 public:
  bool shown = true;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace kestrel::bench
