// The quality levels: their text in the preferences, the default a driver gets, and that
// each step down costs less.
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

using Level = RenderQuality::Level;

// Medium is the fallback passed to Stored, and DefaultFor gives only Low or High for the drivers
// tested below. Medium for unusable text therefore shows the caller's argument being honoured.
// Case matters, and a value stored as a number is not read as text.
TEST(RenderQualityTest, StoredTextReadsAsItsLevelAndAnythingElseAsTheDefault) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so each row carries its own way
    // to store, including SetInt or nothing at all.
    void (*store)(Preferences&);
    Level expected;
  };
  const Case cases[] = {
      {"absent", [](Preferences&) {}, Level::Medium},
      {"low", [](Preferences& p) { p.SetString("quality", "low"); }, Level::Low},
      {"medium", [](Preferences& p) { p.SetString("quality", "medium"); }, Level::Medium},
      {"high", [](Preferences& p) { p.SetString("quality", "high"); }, Level::High},
      {"unknown text", [](Preferences& p) { p.SetString("quality", "ultra"); }, Level::Medium},
      {"other case", [](Preferences& p) { p.SetString("quality", "Low"); }, Level::Medium},
      {"empty text", [](Preferences& p) { p.SetString("quality", ""); }, Level::Medium},
      {"a number", [](Preferences& p) { p.SetInt("quality", 0); }, Level::Medium},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each row, so text stored by one case cannot reach the next.
    Preferences prefs;
    c.store(prefs);
    EXPECT_EQ(RenderQuality::Stored(prefs, Level::Medium), c.expected);
  }
}

// Name and Parse must stay inverses: a level renamed in one alone would no longer survive being
// written and read.
TEST(RenderQualityTest, NamesReadBackAsTheirLevels) {
  for (Level level : {Level::Low, Level::Medium, Level::High})
    EXPECT_EQ(RenderQuality::Parse(RenderQuality::Name(level)), level);
}

TEST(RenderQualityTest, SoftwareDriversStartLowAndGraphicsCardsHigh) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The empty name is a case of its own: it does not count as software, so it starts at High.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(RenderQuality::IsSoftwareRenderer(c.renderer), c.software);
    EXPECT_EQ(RenderQuality::DefaultFor(c.renderer), c.software ? Level::Low : Level::High);
  }
}

TEST(RenderQualityTest, EachLevelDownCostsNoMoreThanTheOneAbove) {
  const Level order[] = {Level::Low, Level::Medium, Level::High};
  // Compares Low with Medium, then Medium with High; Low against High follows from those two.
  // Equal values pass, so a step down may leave some settings alone.
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    const RenderQuality lower = RenderQuality::Of(order[i]);
    const RenderQuality higher = RenderQuality::Of(order[i + 1]);
    EXPECT_LE(lower.samples, higher.samples);
    EXPECT_LE(lower.shadowMapSize, higher.shadowMapSize);
    EXPECT_LE(lower.renderScale, higher.renderScale);
    EXPECT_LE(lower.anisotropy, higher.anisotropy);
    EXPECT_LE(lower.shadowTaps, higher.shadowTaps);
  }
  for (Level level : order) {
    const RenderQuality q = RenderQuality::Of(level);
    // Zero would leave no pixels to draw, and above 1 would draw more than the full size.
    EXPECT_GT(q.renderScale, 0.0f);
    EXPECT_LE(q.renderScale, 1.0f);
    EXPECT_GE(q.shadowTaps, 2);
    EXPECT_LE(q.shadowTaps, 3);
  }
  // The full picture at the top, as before there were levels.
  EXPECT_EQ(RenderQuality::Of(Level::High).samples, 4);
  EXPECT_EQ(RenderQuality::Of(Level::High).renderScale, 1.0f);
}

}  // namespace
}  // namespace engine
