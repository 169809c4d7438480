/*
 * Keeps the phases a system has left as bits, and has its place in the lists updated when they
 * change.
 */
#include "engine/core/System.h"

#include "engine/core/SystemPhases.h"

namespace engine {

System::~System() {
  if (phases_) phases_->Remove(*this);
}

bool System::takesPart(SystemPhase phase) const {
  return phases_ && (steps_ & ~left_ & Bit(phase)) != 0;
}

void System::TakePart(SystemPhase phase, bool taking) {
  const uint8_t before = left_;
  left_ = taking ? uint8_t(left_ & ~Bit(phase)) : uint8_t(left_ | Bit(phase));
  // Before the system is added there are no lists, so only the bit is kept.
  if (phases_ && left_ != before) phases_->Place(*this);
}

}  // namespace engine
