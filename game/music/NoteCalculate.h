#pragma once
// Works out at which second of the song the runner reaches one track distance, and logs it
// as "time" followed by the seconds, for laying notes on the beat.
#include "engine/core/Component.h"

namespace game {

class NoteCalculate : public engine::Component {
  KESTREL_COMPONENT(NoteCalculate)
 public:
  /// Not used.
  float newresult = 0.0f;
  /// The result, seconds of song time.
  float time = 0.0f;
  /// The runner's speed, units per second.
  float speed = 0.0f;
  /// Track distance at which the song starts.
  float songStart = 0.0f;
  /// Track distance to convert.
  float distanceresult = 0.0f;
  /// Not used.
  float timeresult = 0.0f;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<NoteCalculate>& t) {
    t.Field("newresult", &NoteCalculate::newresult)
        .Field("time", &NoteCalculate::time)
        .Field("speed", &NoteCalculate::speed)
        .Field("songStart", &NoteCalculate::songStart)
        .Field("distanceresult", &NoteCalculate::distanceresult)
        .Field("timeresult", &NoteCalculate::timeresult);
  }
};

}  // namespace game
