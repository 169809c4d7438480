#pragma once
// The components of one object, in the order they were added: a pointer and a count (twelve
// bytes in each of a level's many objects; its room follows from the count), its places in a
// pool of their size. A copy copies the list (callers copy it before calling steps that may
// add components).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Component;

class ComponentList {
 public:
  using value_type = std::shared_ptr<Component>;
  using const_iterator = const value_type*;

  ComponentList() = default;
  ComponentList(const ComponentList& other);
  ComponentList& operator=(const ComponentList& other);
  ComponentList(ComponentList&& other) noexcept;
  ComponentList& operator=(ComponentList&& other) noexcept;
  ~ComponentList();

  const value_type* begin() const { return items_; }
  const value_type* end() const { return items_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const value_type& operator[](size_t i) const { return items_[i]; }
  const value_type& front() const { return items_[0]; }
  const value_type& back() const { return items_[size_ - 1]; }

  void push_back(value_type component);
  /// Lets go of every component and of the room.
  void clear() noexcept;

 private:
  /// The places held for `size` components: none, one, then the next power of two.
  static uint32_t RoomFor(uint32_t size) { return size <= 1 ? size : std::bit_ceil(size); }

  value_type* items_ = nullptr;
  uint32_t size_ = 0;
  // Four bytes of tail room: an object keeps one of its own counts there.
};

}  // namespace engine
