#pragma once
// An allocator that takes blocks from the process-wide pool of their size (BlockPool::ForSize),
// without a heap header: with std::allocate_shared the object and its shared count share one
// block; short arrays (an object's few components) are pooled too. Larger blocks come from
// the heap.
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

template <typename T>
class PoolAllocator {
 public:
  using value_type = T;

  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {}  // NOLINT: rebinding

  T* allocate(size_t n) {
    if (BlockPool* pool = PoolFor(n)) return static_cast<T*>(pool->Allocate());
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (BlockPool* pool = PoolFor(n)) return pool->Deallocate(p);
    std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  bool operator==(const PoolAllocator<U>& /*other*/) const noexcept {
    return true;
  }

 private:
  static BlockPool* PoolFor(size_t n) {
    if (n == 1) {  // the shared objects: one lookup per type
      static BlockPool* const single = BlockPool::ForSize(sizeof(T), alignof(T));
      return single;
    }
    if (n == 0 || n > BlockPool::kMaxPooledSize / sizeof(T)) return nullptr;
    return BlockPool::ForSize(n * sizeof(T), alignof(T));
  }
};

/// A shared object made in its size's pool: what objects and components are made with.
template <typename T, typename... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
