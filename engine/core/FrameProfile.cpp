/*
 * Turns the sums of the timed frames into means and gives each phase its printed name.
 */
#include "engine/core/FrameProfile.h"

namespace engine {

std::string_view FrameProfile::Name(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input:
      return "input";
    case FramePhase::Start:
      return "start";
    case FramePhase::Physics:
      return "physics";
    case FramePhase::Update:
      return "update";
    case FramePhase::Routines:
      return "routines";
    case FramePhase::LateUpdate:
      return "late update";
    case FramePhase::Animation:
      return "animation";
    case FramePhase::Audio:
      return "audio";
    case FramePhase::Render:
      return "render";
    case FramePhase::EndOfFrame:
      return "end of frame";
    // Count is a size, not a phase. Without a default case, compilers can warn when a new phase
    // has no name.
    case FramePhase::Count:
      break;
  }
  return "?";
}

double FrameProfile::MeanMicros(FramePhase phase) const {
  // The zero test avoids dividing by zero before the first timed frame.
  return frames_ == 0 ? 0.0 : total_[Index(phase)] / static_cast<double>(frames_);
}

double FrameProfile::MeanFrameMicros() const {
  double sum = 0.0;
  for (double micros : total_) sum += micros;
  return frames_ == 0 ? 0.0 : sum / static_cast<double>(frames_);
}

void FrameProfile::Reset() {
  total_.fill(0.0);
  last_.fill(0.0);
  frames_ = 0;
  // Zero makes TimeNextFrame pick the very next frame.
  countdown_ = 0;
}

}  // namespace engine
