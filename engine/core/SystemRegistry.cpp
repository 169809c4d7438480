/*
 * Collects the factories of the system classes as they register and lists them by SystemOrder.
 */
#include "engine/core/SystemRegistry.h"

#include <algorithm>

#include "engine/core/System.h"

namespace engine {

SystemRegistry& SystemRegistry::Instance() {
  // Built on first use, so registrars may call it during static initialisation in whatever order
  // their source files run.
  static SystemRegistry registry;
  return registry;
}

void SystemRegistry::Add(SystemOrder order, size_t slot, Factory make, uint8_t steps) {
  entries_.push_back({order, slot, std::move(make), steps});
}

std::vector<const SystemRegistry::Entry*> SystemRegistry::InOrder() const {
  // These pointers lead into entries_, so a later Add can leave them dangling.
  std::vector<const Entry*> ordered;
  for (const Entry& entry : entries_) ordered.push_back(&entry);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Entry* a, const Entry* b) { return a->order < b->order; });
  return ordered;
}

}  // namespace engine
