#include "game/play/CancellableCalls.h"

#include <algorithm>

namespace game {

void CancellableCalls::Scheduled(double due) {
  // Deferred calls run at the first routine step at or after their due time, earliest first.
  const auto at = std::upper_bound(calls_.begin(), calls_.end(), due,
                                   [](double t, const Call& call) { return t < call.due; });
  calls_.insert(at, Call{due, false});
}

void CancellableCalls::CancelAll() {
  for (Call& call : calls_) call.cancelled = true;
}

bool CancellableCalls::Admit(double now) {
  // A call made once the earliest noted one has come due is that one, or one made in the
  // same frame with the same effect; either way one of them is taken off here.
  if (calls_.empty() || calls_.front().due > now) return true;
  const bool cancelled = calls_.front().cancelled;
  calls_.pop_front();
  return !cancelled;
}

bool CancellableCalls::Pending() const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [](const Call& call) { return !call.cancelled; });
}

}  // namespace game
