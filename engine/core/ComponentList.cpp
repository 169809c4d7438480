/*
 * Grows, copies and frees an array of shared component pointers whose capacity is never stored.
 * RoomFor(size_) recomputes it, so what is allocated must match that number exactly; an empty list
 * has no room and a null items_.
 */
#include "engine/core/ComponentList.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "engine/core/PoolAllocator.h"

namespace engine {
namespace {

using Places = PoolAllocator<ComponentList::value_type>;

}  // namespace

ComponentList::ComponentList(const ComponentList& other) {
  if (other.empty()) return;
  items_ = Places().allocate(RoomFor(other.size_));
  for (const value_type& c : other) {
    new (items_ + size_) value_type(c);
    ++size_;
  }
}

ComponentList& ComponentList::operator=(const ComponentList& other) {
  if (this != &other) {
    // Copied first, so a failed allocation leaves this list unchanged.
    ComponentList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// The source is left empty, so its destructor has nothing to free.
ComponentList::ComponentList(ComponentList&& other) noexcept
    : items_(std::exchange(other.items_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ComponentList& ComponentList::operator=(ComponentList&& other) noexcept {
  if (this != &other) {
    clear();
    items_ = std::exchange(other.items_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ComponentList::~ComponentList() {
  clear();
}

void ComponentList::push_back(value_type component) {
  const uint32_t room = RoomFor(size_);
  if (size_ == room) {
    // Most objects hold one or two: room for one, then twice as much each time.
    if (room > UINT32_MAX / 2) throw std::length_error("too many components on one object");
    // Reached only when the count fills its room: 2 places become 4, the fourth component still
    // fits, and the fifth makes 8. The result equals RoomFor(size_ + 1).
    const uint32_t grown = room == 0 ? 1 : room * 2;
    value_type* moved = Places().allocate(grown);
    for (uint32_t i = 0; i < size_; ++i) {
      new (moved + i) value_type(std::move(items_[i]));
      items_[i].~value_type();
    }
    if (items_) Places().deallocate(items_, room);
    items_ = moved;
  }
  new (items_ + size_) value_type(std::move(component));
  ++size_;
}

void ComponentList::clear() noexcept {
  // Taken before size_ is zeroed, or the pool would get the wrong room back.
  const uint32_t room = RoomFor(size_);
  // First to last, as a vector of them went.
  for (uint32_t i = 0; i < size_; ++i) items_[i].~value_type();
  size_ = 0;
  if (items_) Places().deallocate(items_, room);
  items_ = nullptr;
}

}  // namespace engine
