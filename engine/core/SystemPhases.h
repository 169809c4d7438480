#pragma once
// Which systems each phase of the frame visits, in the runtime's order of systems.
//
// A phase visits only the systems taking part in it, so a headless scene without an
// interface, animators or a window visits next to none. Systems join and leave through
// System::TakePart, from inside a walk too: the walk goes on with the systems after the one
// it just visited, so one that joins later in the order is stepped in this frame, one that
// left is not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class SystemPhases {
 public:
  static constexpr size_t kPhaseCount = static_cast<size_t>(SystemPhase::Count);

  SystemPhases() = default;
  SystemPhases(const SystemPhases&) = delete;
  SystemPhases& operator=(const SystemPhases&) = delete;
  ~SystemPhases();

  /// Adds the system after every one added so far, in the phases of `steps` (System::StepsOf)
  /// that it has not left.
  void Add(System& system, uint8_t steps);
  /// Takes the system out of every phase; it is about to go.
  void Remove(System& system);

  /// Calls step(system) on every system taking part in `phase`, in order.
  template <typename Step>
  void Run(SystemPhase phase, Step&& step);
  /// The systems taking part in `phase`, in order.
  const std::vector<System*>& InPhase(SystemPhase phase) const { return lists_[Index(phase)]; }

 private:
  friend class System;
  static size_t Index(SystemPhase phase) { return static_cast<size_t>(phase); }
  /// Puts the system into the phases it takes part in and out of the others.
  void Place(System& system);
  /// Where the first system after `slot` in the order sits in `list`.
  static size_t After(const std::vector<System*>& list, uint32_t slot);

  std::array<std::vector<System*>, kPhaseCount> lists_;
  std::vector<System*> added_;  // in any phase or none
  uint32_t nextSlot_ = 0;
};

template <typename Step>
void SystemPhases::Run(SystemPhase phase, Step&& step) {
  const std::vector<System*>& list = lists_[Index(phase)];
  for (size_t i = 0; i < list.size();) {
    System* system = list[i];
    step(*system);
    // Unchanged under the step, the list goes on at the next place; otherwise after the
    // visited system's slot (the list is kept in slot order).
    i = i < list.size() && list[i] == system ? i + 1 : After(list, system->slot_);
  }
}

}  // namespace engine
