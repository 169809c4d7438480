#include "engine/core/SystemSlot.h"

#include <atomic>

namespace engine {

size_t SystemSlot::Next() {
  // Classes may first be named by static initialisers or by threads of their own.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
