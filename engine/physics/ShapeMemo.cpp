/*
 * Searches and refills a fixed table of shapes. Lookups and Keep stamp entries from one rising
 * clock, so the smallest stamp marks the entry Keep gives up when the id has none.
 */
#include "engine/physics/ShapeMemo.h"

#include <cstring>

namespace engine {

const Shape* ShapeMemo::FindAmongAll(int id, uint32_t version, const Inputs& inputs) {
  for (size_t k = 0; k < entries_.size(); ++k) {
    Entry& e = entries_[k];
    if (e.id != id) continue;
    last_ = k;
    // Keep reuses an id's entry, so no other can match.
    if (e.version != version || !e.inputs.SameAs(inputs)) return nullptr;
    e.used = ++clock_;
    return &e.shape;
  }
  return nullptr;
}

void ShapeMemo::Keep(int id, uint32_t version, const Inputs& inputs, const Shape& shape) {
  Entry* slot = &entries_[0];
  for (Entry& e : entries_) {
    if (e.id == id) {  // made again after a change: in its own place
      slot = &e;
      break;
    }
    if (e.used < slot->used) slot = &e;
  }
  *slot = {id, version, ++clock_, inputs, shape};
  last_ = size_t(slot - entries_.data());
}

void ShapeMemo::Forget(int id) {
  for (Entry& e : entries_)
    if (e.id == id) e = Entry{};
}

}  // namespace engine
