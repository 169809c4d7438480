// The game's sounds and songs in its content folder: each is there, renders, and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Scans the whole clip for its largest absolute sample. A clip that is silent or has no samples
// gives 0, so the lower bounds in the tests below fail for it.
float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float v : clip.ReadAll()) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST(GameSoundsTest, TheGamesSoundsAreThere) {
  Runtime runtime;
  LogCapture log;
  for (const char* name : {"hit", "splash", "click"}) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::Load(runtime, name);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 1.0f);
    EXPECT_GT(Peak(*clip), 0.3f);
    EXPECT_LE(Peak(*clip), 1.0f);
  }
  // Nothing may be logged while the clips load. The failure text is evaluated only when the check
  // fails, so indexing entry 0 is reached only if there is one.
  EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

TEST(GameSoundsTest, EveryLevelHasASongOfItsOwn) {
  Runtime runtime;
  LogCapture log;
  std::vector<std::shared_ptr<AudioClip>> songs;
  for (int level = 1; level <= 9; ++level) {
    const std::string name = "Song" + std::to_string(level);
    SCOPED_TRACE(name);
    auto song = AudioClip::Load(runtime, name);
    EXPECT_EQ(song->name(), name);
    EXPECT_GE(song->length(), 40.0f);
    EXPECT_LE(song->length(), 62.0f);
    EXPECT_EQ(song->channels(), 2);
    EXPECT_GT(Peak(*song), 0.5f);
    EXPECT_LE(Peak(*song), 1.0f);
    // Loaded once: asking again gives the same clip.
    EXPECT_EQ(AudioClip::Load(runtime, name), song);
    // Compares the samples, not the names or pointers, so the same audio stored under two song
    // names fails. Each song meets all the earlier ones: 0 + 1 + ... + 8 = 36 pairs.
    for (const auto& earlier : songs) EXPECT_NE(earlier->ReadAll(), song->ReadAll());
    songs.push_back(song);
  }
  EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

}  // namespace
}  // namespace engine
