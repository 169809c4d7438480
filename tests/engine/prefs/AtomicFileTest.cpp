/*
 * Checks that replacing a file through a temporary beside it is all or nothing: the new text takes
 * over completely, or the target stays as it was with an error that names the failed stage.
 */
#include "engine/prefs/AtomicFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

namespace fs = std::filesystem;

TEST(AtomicFileTest, ReplacesTheWholeFile) {
  TempFolder folder;
  const fs::path file = folder / "data.json";
  // The old text is the longer one, so writing over it in place without truncating would leave a
  // tail.
  TempFolder::Write(file, "a much longer old text than the new one");
  std::string error;
  ASSERT_TRUE(AtomicFile::Replace(file, "new", error)) << error;
  EXPECT_EQ(TempFolder::Read(file), "new");
  EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
}

TEST(AtomicFileTest, FailedWriteLeavesTheOldFile) {
  TempFolder folder;
  const fs::path file = folder / "data.json";
  TempFolder::Write(file, "old");
  fs::create_directory(AtomicFile::TemporaryPath(file));  // the temporary cannot be created
  std::string error;
  EXPECT_FALSE(AtomicFile::Replace(file, "new", error));
  EXPECT_NE(error.find("cannot create temporary file"), std::string::npos) << error;
  EXPECT_EQ(TempFolder::Read(file), "old");
}

TEST(AtomicFileTest, FailedRenameRemovesTheTemporary) {
  TempFolder folder;
  const fs::path file = folder / "data.json";
  // A directory at the target lets the temporary be written but makes the rename fail, which
  // reaches the cleanup.
  fs::create_directory(file);
  std::string error;
  EXPECT_FALSE(AtomicFile::Replace(file, "new", error));
  EXPECT_NE(error.find("cannot replace the file"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
  EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace engine
