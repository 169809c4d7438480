/*
 * Loads font files from a temporary folder to check two promises of Typeface::Load: a path that
 * holds no font gives null and an error naming the file, and a loaded face no longer depends on
 * what its path holds. The second test copies the installed font, so the replacement never touches
 * the real one.
 */
#include "engine/ui/Typeface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/ui/FontLibrary.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(TypefaceTest, WhatIsNoFontIsRefusedWithTheFileNamed) {
  kestrel::test::TempFolder folder("typeface");
  kestrel::test::TempFolder::Write(folder / "empty.ttf", "");
  // These four bytes are a signature a TrueType file may begin with, so a check of the signature
  // alone would accept this file.
  kestrel::test::TempFolder::Write(folder / "short.ttf", "true");
  kestrel::test::TempFolder::Write(folder / "text.ttf", std::string(4096, 'x'));
  // A folder does exist at its path, so a bare existence check would let it through.
  std::filesystem::create_directories(folder / "folder.ttf");
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {{"missing.ttf", "no font file at "},
                        {"folder.ttf", "no font file at "},
                        {"empty.ttf", " is not a TrueType font"},
                        {"short.ttf", " is not a TrueType font"},
                        {"text.ttf", " is not a TrueType font"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_EQ(Typeface::Load(folder / c.file, error), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
  }
}

TEST(TypefaceTest, AFontOutlivesItsFileBeingReplaced) {
  const auto installed = FontLibrary::DefaultRegularPath();
  if (!std::filesystem::exists(installed)) GTEST_SKIP() << "no font at " << installed;
  kestrel::test::TempFolder folder("typeface");
  const auto copy = folder / "font.ttf";
  std::filesystem::copy_file(installed, copy);
  std::string error;
  auto face = Typeface::Load(copy, error);
  ASSERT_NE(face, nullptr) << error;
  const float before = face->Advance('W');
  // A package update writes a new file and renames it over the old one.
  kestrel::test::TempFolder::Write(folder / "new.ttf", "not a font any more");
  std::filesystem::rename(folder / "new.ttf", copy);
  EXPECT_TRUE(face->HasGlyph('W'));
  // Compared exactly, since the same font data must give the same number.
  EXPECT_EQ(face->Advance('W'), before);
  // This glyph is first baked after the replacement, so its outline must still be readable then.
  EXPECT_FALSE(face->Bake('W').pixels.empty());
}

}  // namespace
}  // namespace engine
