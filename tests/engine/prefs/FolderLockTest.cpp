#include "engine/prefs/FolderLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

TEST(FolderLockTest, ASecondHolderIsRefusedWithTheFolderNamedAndTheFirstKeepsIt) {
  TempFolder folder;
  FolderLock first;
  std::string error;
  ASSERT_TRUE(first.Acquire(folder.path(), error)) << error;
  // flock holds per open file, so a second lock in this process stands for a second copy.
  FolderLock second;
  EXPECT_FALSE(second.Acquire(folder.path(), error));
  EXPECT_FALSE(second.held());
  EXPECT_THAT(error, ::testing::HasSubstr(folder.path().string()));
  EXPECT_THAT(error, ::testing::HasSubstr("in use"));
  EXPECT_TRUE(first.held());
  first.Release();
  EXPECT_TRUE(second.Acquire(folder.path(), error)) << error;
}

TEST(FolderLockTest, AFolderThatCannotHoldTheLockFileIsReported) {
  TempFolder folder;
  FolderLock lock;
  std::string error;
  EXPECT_FALSE(lock.Acquire(folder / "missing", error));
  EXPECT_THAT(error, ::testing::HasSubstr("kestrel.lock"));
}

}  // namespace
}  // namespace engine
