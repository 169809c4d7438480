/*
 * Keeps the overlay passes as unowned pointers, sorted on insertion so that readers can walk them
 * from bottom to top; a pass must be removed before it dies.
 */
#include "engine/render/OverlayList.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/render/OverlayPass.h"

namespace engine {

KESTREL_SYSTEM(OverlayList, SystemOrder::Overlays);

OverlayList& OverlayList::Of(Runtime& runtime) {
  return runtime.GetSystem<OverlayList>();
}

void OverlayList::Add(OverlayPass* pass) {
  if (!pass || std::find(passes_.begin(), passes_.end(), pass) != passes_.end()) return;
  passes_.push_back(pass);
  // overlayOrder is read only here, so a pass whose order changes later keeps its place until
  // another Add.
  std::stable_sort(passes_.begin(), passes_.end(), [](OverlayPass* a, OverlayPass* b) {
    return a->overlayOrder() < b->overlayOrder();
  });
}

void OverlayList::Remove(OverlayPass* pass) {
  std::erase(passes_, pass);
}

}  // namespace engine
