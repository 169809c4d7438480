// The pools objects and components are made in: blocks of the right size and alignment,
// reused once given back, kept while weak references remain, and given back safely from
// any thread.
#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/PoolAllocator.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

bool AlignedTo(const void* p, size_t align) {
  return reinterpret_cast<uintptr_t>(p) % align == 0;
}

TEST(BlockPoolTest, RoundsSizesToTheirAlignment) {
  struct Case {
    size_t size, align, block;
  };
  const Case cases[] = {{1, 1, 8},    {8, 8, 8},     {13, 4, 16},   {24, 8, 24},
                        {24, 16, 32}, {216, 8, 216}, {100, 64, 128}};
  for (const Case& c : cases) {
    BlockPool pool(c.size, c.align);
    EXPECT_EQ(pool.blockSize(), c.block) << c.size << " aligned to " << c.align;
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    EXPECT_TRUE(AlignedTo(a, c.align) && AlignedTo(b, c.align));
    pool.Deallocate(a);
    pool.Deallocate(b);
  }
  EXPECT_THROW(BlockPool(16, 128), std::invalid_argument);
  EXPECT_THROW(BlockPool(16, 24), std::invalid_argument);
}

TEST(BlockPoolTest, BlocksAreDistinctAcrossChunksAndReusedWhenGivenBack) {
  BlockPool pool(40, 8);
  std::vector<char*> blocks;
  std::set<char*> seen;
  for (int i = 0; i < 20000; ++i) {  // several chunks, the later ones larger
    auto* b = static_cast<char*>(pool.Allocate());
    std::memset(b, i & 0xff, pool.blockSize());  // the whole block is ours to write
    EXPECT_TRUE(seen.insert(b).second) << "block given twice";
    blocks.push_back(b);
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(blocks[i][39]), i & 0xff) << "blocks overlap";
  EXPECT_EQ(pool.blocksInUse(), blocks.size());
  const size_t chunks = pool.chunkCount();
  EXPECT_GT(chunks, 1u);
  EXPECT_LT(chunks, 10u) << "chunks grow";

  for (char* b : blocks) pool.Deallocate(b);
  EXPECT_EQ(pool.blocksInUse(), 0u);
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_TRUE(seen.count(static_cast<char*>(pool.Allocate()))) << "a given-back block first";
  EXPECT_EQ(pool.chunkCount(), chunks);
  for (char* b : blocks) pool.Deallocate(b);
  pool.Deallocate(nullptr);
}

TEST(BlockPoolTest, SharedPoolsServeEverySizeThatRoundsAlike) {
  BlockPool* a = BlockPool::ForSize(210, 8);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, BlockPool::ForSize(216, 8));
  EXPECT_EQ(a, BlockPool::ForSize(216, 4));
  EXPECT_EQ(a->blockSize(), 216u);
  EXPECT_NE(a, BlockPool::ForSize(217, 8));
  // A strict alignment rounds to a block size whose every block is aligned to it.
  BlockPool* strict = BlockPool::ForSize(40, 16);
  ASSERT_NE(strict, nullptr);
  EXPECT_EQ(strict->blockSize(), 48u);
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(strict->Allocate());
  for (void* b : blocks) {
    EXPECT_TRUE(AlignedTo(b, 16));
    strict->Deallocate(b);
  }
  EXPECT_EQ(BlockPool::ForSize(BlockPool::kMaxPooledSize + 1, 8), nullptr);
  EXPECT_EQ(BlockPool::ForSize(64, 32), nullptr);
}

struct Noted {
  explicit Noted(bool& gone) : gone_(gone) {}
  ~Noted() { gone_ = true; }
  bool& gone_;
  char payload[100] = {};
};

TEST(BlockPoolTest, AWeakReferenceKeepsTheBlockUntilItGoes) {
  bool gone = false;
  // The pool of the shared count (a table pointer and two counts) and the object together.
  BlockPool* pool = BlockPool::ForSize(sizeof(Noted) + 2 * sizeof(void*), alignof(Noted));
  ASSERT_NE(pool, nullptr);
  const size_t before = pool->blocksInUse();
  auto shared = MakePooled<Noted>(gone);
  ASSERT_EQ(pool->blocksInUse(), before + 1);
  std::weak_ptr<Noted> weak = shared;
  shared.reset();
  EXPECT_TRUE(gone) << "the object goes with its last owner";
  EXPECT_EQ(pool->blocksInUse(), before + 1) << "its block stays for the weak count";
  weak.reset();
  EXPECT_EQ(pool->blocksInUse(), before);
}

TEST(BlockPoolTest, ArraysArePooledWhenSmallAndFromTheHeapWhenLarge) {
  std::vector<int, PoolAllocator<int>> numbers;
  for (int i = 0; i < 1000; ++i) numbers.push_back(i);  // grows through pools, then the heap
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(numbers[size_t(i)], i);
  numbers.shrink_to_fit();
  numbers.resize(3);
  numbers.shrink_to_fit();
  EXPECT_EQ(numbers, (std::vector<int, PoolAllocator<int>>{0, 1, 2}));
}

TEST(BlockPoolTest, BlocksMadeOnOneThreadGoBackFromAnother) {
  // Threads make and give back blocks of one pool at once; every block stays whole.
  BlockPool pool(64, 8);
  constexpr int kThreads = 4;
  constexpr int kEach = 5000;
  std::vector<std::thread> threads;
  std::vector<std::vector<char*>> made(kThreads);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&pool, &made, t] {
      for (int i = 0; i < kEach; ++i) {
        auto* b = static_cast<char*>(pool.Allocate());
        std::memset(b, t, 64);
        made[size_t(t)].push_back(b);
      }
    });
  for (auto& thread : threads) thread.join();
  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&pool, &made, t] {
      // Each thread gives back another's blocks, checking they were not overwritten.
      for (char* b : made[size_t((t + 1) % kThreads)]) {
        if (b[63] != char((t + 1) % kThreads)) ADD_FAILURE() << "a block was shared";
        pool.Deallocate(b);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPoolTest, AReferenceMayOutliveItsRuntimeAndGoOnAnotherThread) {
  ObjectRef ref;
  {
    Runtime runtime;
    Object& object = runtime.CreateObject("Kept");
    ref = ObjectRef(&object);
    ASSERT_TRUE(ref);
    runtime.Shutdown();
  }
  EXPECT_FALSE(ref) << "the object went with its runtime";
  std::thread([moved = std::move(ref)]() mutable { moved = ObjectRef(); }).join();
}

}  // namespace
}  // namespace engine
