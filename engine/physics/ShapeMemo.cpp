#include "engine/physics/ShapeMemo.h"

#include <cstring>

namespace engine {

bool ShapeMemo::Inputs::SameAs(const Inputs& other) const {
  return std::memcmp(values.data(), other.values.data(), sizeof(values)) == 0;
}

const Shape* ShapeMemo::Find(int id, uint32_t version, const Inputs& inputs) {
  for (Entry& e : entries_) {
    if (e.id != id) continue;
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
}

void ShapeMemo::Forget(int id) {
  for (Entry& e : entries_)
    if (e.id == id) e = Entry{};
}

}  // namespace engine
