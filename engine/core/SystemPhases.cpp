/*
 * Keeps one list of systems per phase, sorted by slot, which the binary search in After relies on.
 * Add hands out the next slot and Place brings the lists in line with takesPart; a later TakePart
 * runs Place again. Systems and lists point at each other, so whichever goes first clears the
 * link.
 */
#include "engine/core/SystemPhases.h"

#include <algorithm>

namespace engine {

SystemPhases::~SystemPhases() {
  // Systems outliving the lists must not reach back into them.
  for (System* system : added_) system->phases_ = nullptr;
}

void SystemPhases::Add(System& system, uint8_t steps) {
  // A system added again gets a new slot at the end, not a second entry.
  Remove(system);
  system.steps_ = steps;
  system.slot_ = nextSlot_++;
  system.phases_ = this;
  added_.push_back(&system);
  Place(system);
}

void SystemPhases::Remove(System& system) {
  if (system.phases_ != this) return;
  for (auto& list : lists_) std::erase(list, &system);
  std::erase(added_, &system);
  system.phases_ = nullptr;
}

void SystemPhases::Place(System& system) {
  for (size_t p = 0; p < kPhaseCount; ++p) {
    std::vector<System*>& list = lists_[p];
    const auto at = std::find(list.begin(), list.end(), &system);
    const bool in = at != list.end();
    const bool wanted = system.takesPart(static_cast<SystemPhase>(p));
    if (in && !wanted) list.erase(at);
    // A returning system goes back by slot, not to the end: slot 1 joining slots 0 and 2 lands at
    // index 1.
    if (!in && wanted)
      list.insert(list.begin() + static_cast<ptrdiff_t>(After(list, system.slot_)), &system);
  }
}

size_t SystemPhases::After(const std::vector<System*>& list, uint32_t slot) {
  const auto at =
      std::upper_bound(list.begin(), list.end(), slot,
                       [](uint32_t s, const System* system) { return s < system->slot_; });
  return static_cast<size_t>(at - list.begin());
}

}  // namespace engine
