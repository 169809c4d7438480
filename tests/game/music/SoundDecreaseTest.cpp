/*
 * Drives a zone's volume fade frame by frame in a small scene built from JSON: a song with an
 * AudioSource, and a zone whose SoundDecrease refers to it. Tests start the fade by calling
 * FadeSound or by moving a collider into the zone, then step the game and read the song's volume.
 */
#include "game/music/SoundDecrease.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class SoundDecreaseTest : public GameTest {
 protected:
  SoundDecreaseTest() : GameTest(KitConfig()) {}
  void BuildFade(float fadeTime) {
    Build(R"([
      {"id": "song", "name": "song", "components": [{"type": "AudioSource", "volume": 0.5}]},
      {"name": "zone", "components": [{"type": "SoundDecrease", "source": {"ref": "song"},
                                       "fadeTime": )" +
          std::to_string(fadeTime) + R"(}]}
    ])");
    Step();
  }
  float Volume() { return Get<engine::AudioSource>("song").volume; }
  SoundDecrease& Fade() { return Get<SoundDecrease>("zone"); }
};

TEST_F(SoundDecreaseTest, OneSecondFadeAtSixtyFramesASecond) {
  BuildFade(1.0f);
  Fade().FadeSound();
  EXPECT_FLOAT_EQ(Volume(), 0.5f);  // nothing written before the first frame
  Step();
  // One frame of a one-second fade takes off 1/60, and 1 - 1/60 is about 0.983: the fade counts
  // down from full volume, not from the 0.5 the source had.
  EXPECT_NEAR(Volume(), 0.983f, 1e-3f);
  int frames = 1;
  while (Volume() > 0.0f && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_LE(Volume(), 0.0f);
  const float last = Volume();
  Step(10);
  EXPECT_EQ(Volume(), last);  // the routine has ended
}

TEST_F(SoundDecreaseTest, ZeroFadeTimeSilencesAtOnce) {
  BuildFade(0.0f);
  Fade().FadeSound();
  EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(SoundDecreaseTest, NegativeFadeTimeLeavesTheVolume) {
  BuildFade(-1.0f);
  Fade().FadeSound();
  Step(5);
  EXPECT_FLOAT_EQ(Volume(), 0.5f);
}

TEST_F(SoundDecreaseTest, HeldGameHoldsTheFade) {
  BuildFade(1.0f);
  Fade().FadeSound();
  Step(30);
  const float halfWay = Volume();
  runtime.SetTimeScale(0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(Volume(), halfWay);
  runtime.SetTimeScale(1.0f);
  // 30 frames before the hold and 31 after it make 61, just over the 60 of a one-second fade; the
  // 30 held frames add nothing.
  Step(31);
  EXPECT_LE(Volume(), 0.0f);
}

TEST_F(SoundDecreaseTest, AnyColliderEnteringTheZoneStartsTheFade) {
  Build(R"([
    {"id": "song", "name": "song", "components": [{"type": "AudioSource"}]},
    {"name": "zone", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]},
      {"type": "SoundDecrease", "source": {"ref": "song"}, "fadeTime": 0.5}]},
    {"name": "crate", "components": [{"type": "BoxCollider"}]}
  ])");
  Step();
  MoveTo("crate", "zone");
  Step(2);
  EXPECT_LT(Volume(), 1.0f);
  Step(30);
  EXPECT_LE(Volume(), 0.0f);
}

TEST_F(SoundDecreaseTest, WithoutASourceTheZoneFadesNothingAndNothingFails) {
  // Zero is the fade that ends inside the call and 0.5 the one that runs over frames, so both
  // paths meet the absent source.
  for (const char* fadeTime : {"0", "0.5"}) {
    SCOPED_TRACE(fadeTime);
    log.Clear();
    Build(std::string(R"([
      {"name": "zone", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]},
        {"type": "SoundDecrease", "fadeTime": )") +
          fadeTime + R"(}]},
      {"name": "crate", "components": [{"type": "BoxCollider"}]}
    ])");
    Step();
    MoveTo("crate", "zone");
    Step(60);
    EXPECT_TRUE(NoErrors());
  }
}

}  // namespace
}  // namespace game
