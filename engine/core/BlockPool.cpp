#include "engine/core/BlockPool.h"

#include <sanitizer/asan_interface.h>  // no-op macros unless built with the address sanitizer
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Chunks start small (a test's runtime makes a handful of objects of many kinds) and grow
// to a size whose unused tail stays untouched memory, not resident pages.
constexpr size_t kFirstChunkBytes = 4096;
constexpr size_t kLargestChunkBytes = 256 * 1024;
constexpr size_t kChunkAlign = 64;  // a cache line: blocks of one chunk share no line with another
constexpr size_t kMaxAlign = 16;
constexpr size_t kStep = alignof(void*);

// `step` is a power of two.
size_t RoundUp(size_t value, size_t step) {
  return (value + step - 1) & ~(step - 1);
}

}  // namespace

BlockPool* BlockPool::ForSize(size_t size, size_t align) {
  if (align > kMaxAlign || size > kMaxPooledSize) return nullptr;
  const size_t block = RoundUp(size == 0 ? kStep : size, align > kStep ? align : kStep);
  // Never freed: blocks may be given back by destructors that run during exit. Looked up on
  // every allocation, so only the first of a size takes the lock.
  static std::array<std::atomic<BlockPool*>, kMaxPooledSize / kStep + 1> pools{};
  static std::mutex mutex;
  std::atomic<BlockPool*>& slot = pools[block / kStep];
  if (BlockPool* known = slot.load(std::memory_order_acquire)) return known;
  std::lock_guard<std::mutex> lock(mutex);
  // One pool per block size: a 16-aligned block size is a multiple of 16, and chunks are
  // aligned more strictly than that, so every block of it is aligned for any request.
  if (!slot.load(std::memory_order_relaxed)) slot.store(new BlockPool(block, kStep));
  return slot.load(std::memory_order_relaxed);
}

BlockPool::BlockPool(size_t size, size_t align)
    : blockSize_(RoundUp(std::max(size, kStep), std::max(align, kStep))),
      nextChunkBytes_(std::max(kFirstChunkBytes, RoundUp(blockSize_, kChunkAlign))) {
  if (align > kChunkAlign || (align & (align - 1)) != 0)
    throw std::invalid_argument("block alignment must be a power of two up to 64");
}

BlockPool::~BlockPool() {
  for (const Chunk& chunk : chunks_) {
    ASAN_UNPOISON_MEMORY_REGION(chunk.start, chunk.bytes);
    ::operator delete(chunk.start, std::align_val_t(kChunkAlign));
  }
}

void BlockPool::AddChunk() {
  const size_t bytes = nextChunkBytes_;
  chunks_.reserve(chunks_.size() + 1);  // may throw: before the chunk is taken
  char* chunk = static_cast<char*>(::operator new(bytes, std::align_val_t(kChunkAlign)));
  chunks_.push_back({chunk, bytes});
  tail_ = chunk;
  end_ = chunk + bytes / blockSize_ * blockSize_;
  ASAN_POISON_MEMORY_REGION(chunk, bytes);
  nextChunkBytes_ = std::min(kLargestChunkBytes, bytes * 2);
  if (nextChunkBytes_ < blockSize_) nextChunkBytes_ = RoundUp(blockSize_, kChunkAlign);
}

void BlockPool::WaitForLock() const noexcept {
  do
    while (locked_.test(std::memory_order_relaxed)) std::this_thread::yield();
  while (locked_.test_and_set(std::memory_order_acquire));
}

void* BlockPool::AllocateInNewChunk() {
  struct Held {  // a new chunk may throw
    const BlockPool& pool;
    ~Held() { pool.Unlock(); }
  } held{*this};
  AddChunk();
  void* block = tail_;
  tail_ += blockSize_;
  ASAN_UNPOISON_MEMORY_REGION(block, blockSize_);
  ++inUse_;
  return block;
}

void BlockPool::Deallocate(void* block) noexcept {
  if (!block) return;
  Lock();
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = free_;
  free_ = freed;
  --inUse_;
  // A use after release is caught in sanitizer builds, as it is for heap blocks.
  ASAN_POISON_MEMORY_REGION(block, blockSize_);
  Unlock();
}

size_t BlockPool::blocksInUse() const {
  Lock();
  const size_t count = inUse_;
  Unlock();
  return count;
}

size_t BlockPool::chunkCount() const {
  Lock();
  const size_t count = chunks_.size();
  Unlock();
  return count;
}

}  // namespace engine
