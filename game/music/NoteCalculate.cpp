#include "game/music/NoteCalculate.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace game {

void NoteCalculate::OnStart() {
  // A speed of 0 gives an infinite time (or NaN at the song start itself), as floats do.
  time = (distanceresult - songStart) / speed;
  engine::Log::Message("time" + engine::TextFormat::Float(time));
}

}  // namespace game
