#pragma once
// Blocks of one size carved from large chunks, with a free list: no header per block, and
// blocks made one after the other sit side by side.
//
// A level makes tens of thousands of objects and components one at a time; from the general
// heap each costs a header, a rounding to its size classes and a call into it. Chunks go back
// to the heap only when the pool goes; the shared pools (ForSize) live for the whole process,
// so that a reference dropped during exit still finds its block's pool.
#include <sanitizer/asan_interface.h>  // no-op macros unless built with the address sanitizer

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class BlockPool {
 public:
  /// Sizes above this are not pooled: ForSize gives nullptr and callers use the heap.
  static constexpr size_t kMaxPooledSize = 512;

  /// The process-wide pool for blocks of `size` bytes aligned to `align`, shared by all
  /// sizes that round to the same block; nullptr when too large or too strictly aligned.
  static BlockPool* ForSize(size_t size, size_t align);

  /// Blocks of `size` bytes rounded up to a multiple of `align` (at least a pointer's; a
  /// power of two up to 64, or std::invalid_argument).
  BlockPool(size_t size, size_t align);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  /// Inline: a level's build asks hundreds of thousands of times.
  void* Allocate() {
    Lock();
    void* block;
    if (free_) {
      block = free_;
      ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
      free_ = free_->next;
    } else if (tail_ != end_) {
      block = tail_;
      tail_ += blockSize_;
      ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
    } else {
      return AllocateInNewChunk();
    }
    ++inUse_;
    Unlock();
    return block;
  }
  /// Takes back a block of this pool; safe from any thread.
  void Deallocate(void* block) noexcept;

  size_t blockSize() const { return blockSize_; }
  size_t blocksInUse() const;
  size_t chunkCount() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Chunk {
    void* start;
    size_t bytes;
  };
  void AddChunk();
  /// Allocate's end when the chunks are used up: the lock is held, and let go here.
  void* AllocateInNewChunk();
  void Lock() const noexcept {
    if (locked_.test_and_set(std::memory_order_acquire)) WaitForLock();
  }
  void WaitForLock() const noexcept;
  void Unlock() const noexcept { locked_.clear(std::memory_order_release); }

  const size_t blockSize_;
  // A spin lock: the main thread makes and drops nearly every block, so it is all but never
  // contended, and a level's build takes it hundreds of thousands of times.
  mutable std::atomic_flag locked_;
  FreeBlock* free_ = nullptr;
  char* tail_ = nullptr;  // untouched rest of the newest chunk, carved only when needed
  char* end_ = nullptr;
  size_t nextChunkBytes_;
  size_t inUse_ = 0;
  std::vector<Chunk> chunks_;
};

}  // namespace engine
