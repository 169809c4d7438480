/*
 * Checks the SoundFx statics: clips that are loaded when the component starts, and PlaySound,
 * which picks a sound by exact name, writes a log line and plays a one-shot on the source next to
 * the component. The fixture builds that object and steps a frame first, because the clips are
 * filled in at start.
 */
#include "game/runner/SoundFx.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class SoundFxTest : public test::GameTest {
 protected:
  SoundFxTest() : GameTest(FixtureConfig()) {}
  void SetUp() override {
    Build(R"([{"name": "Effects", "components": [{"type": "AudioSource"}, {"type": "SoundFx"}]}])");
    Step(1);
  }
  engine::AudioSource& source() { return Get<engine::AudioSource>("Effects"); }
};

TEST_F(SoundFxTest, StartLoadsTheClipsByName) {
  // Asserted, because the checks below dereference both clips.
  ASSERT_TRUE(SoundFx::hitsound);
  ASSERT_TRUE(SoundFx::splashsound);
  EXPECT_EQ(SoundFx::hitsound->name(), "hit");
  EXPECT_EQ(SoundFx::splashsound->name(), "splash");
  EXPECT_FALSE(SoundFx::hitsound->empty());
  EXPECT_FALSE(SoundFx::deathsound);
}

TEST_F(SoundFxTest, PlaysOnlyTheExactNames) {
  struct Case {
    const char* clip;
    const char* line;  // nullptr: nothing
  };
  for (const Case& c :
       {Case{"hit", "hithurdle"}, Case{"deathh", "Splashsound"}, Case{"Hit", nullptr},
        Case{"HIT", nullptr}, Case{"death", nullptr}, Case{"splash", nullptr}, Case{"", nullptr}}) {
    // Stopping the source and clearing the log make the counts below belong to this case alone.
    source().Stop();
    log.Clear();
    SoundFx::PlaySound(c.clip);
    if (c.line) {
      EXPECT_EQ(log.GameLines(), std::vector<std::string>{c.line}) << c.clip;
      EXPECT_EQ(source().oneShotCount(), 1u) << c.clip;
    } else {
      EXPECT_TRUE(log.GameLines().empty()) << c.clip;
      EXPECT_EQ(source().oneShotCount(), 0u) << c.clip;
    }
  }
}

TEST_F(SoundFxTest, OneShotsLayerOnTopOfWhatThePlayerPlays) {
  source().SetClip(engine::AudioClip::Load(runtime, "Song1"));
  source().Play();
  SoundFx::PlaySound("hit");
  SoundFx::PlaySound("hit");
  EXPECT_TRUE(source().isPlaying());
  // Both one-shots are counted, so the second has not cut off the first.
  EXPECT_EQ(source().oneShotCount(), 2u);
}

TEST_F(SoundFxTest, AfterItsSceneHasGoneNothingPlaysButTheLineIsKept) {
  // Building another scene removes the source, while PlaySound can still be called because it is
  // static.
  Build(R"([{"name": "Other"}])");
  Step(1);
  log.Clear();
  SoundFx::PlaySound("hit");
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{"hithurdle"});
}

}  // namespace
}  // namespace game
