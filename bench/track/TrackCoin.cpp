/*
 * Credits the entering runner with a pickup and clears `shown`, which makes later entries return
 * early.
 */
#include "bench/track/TrackCoin.h"

#include "bench/track/TrackRunner.h"

namespace kestrel::bench {

void TrackCoin::OnTriggerEnter(engine::Collider& other) {
  if (!shown) return;
  auto* runner = other.GetComponent<TrackRunner>();
  if (!runner) return;
  shown = false;
  ++runner->pickups;
}

}  // namespace kestrel::bench
