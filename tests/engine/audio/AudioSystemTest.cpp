/*
 * Checks the audio system as a whole: how many frames it counts for the time that passes, how
 * levels combine, and how sound gets into WAV files and back. Frame counts and positions follow
 * the length of the runtime frames, even when no device is open and nobody listens. Tests that
 * compare two runtimes or bring their own content folder build their runtimes themselves instead
 * of using the fixture. A capture has to be stopped, and a writer closed, before its file is read
 * back.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/SynthStream.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/EngineContent.h"
#include "tests/support/TempFolder.h"

namespace engine::audiotest {
namespace {

using AudioSystemTest = AudioFixture;
using kestrel::test::TempFolder;

TEST_F(AudioSystemTest, MixesTheFramesThatRealTimeCovers) {
  struct Case {
    float dt;
    int frames;
    int64_t expected;
  };
  // 0.01 s is 441 frames; 1/3 s is the longest frame; 0.1 s stalls are capped there too.
  for (const Case& c : {Case{0.01f, 10, 4410}, Case{1.0f / 3.0f, 3, 44100}, Case{1.0f, 3, 44100},
                        Case{0.0f, 5, 0}}) {
    SCOPED_TRACE(c.dt);
    Runtime fresh{kestrel::test::EngineContentConfig()};
    auto& audio = fresh.GetSystem<AudioSystem>();
    for (int i = 0; i < c.frames; ++i) fresh.Frame(c.dt);
    EXPECT_NEAR(static_cast<double>(audio.framesMixed()), static_cast<double>(c.expected), 1.0);
  }
}

TEST_F(AudioSystemTest, FractionsOfAFrameAreCarriedOver) {
  auto& system = audio();
  const int64_t before = system.framesMixed();
  for (int i = 0; i < 1000; ++i) runtime.Frame(0.0013f);  // 57.33 frames each
  // Dropping the fraction would give 57 * 1000 = 57000 frames instead of about 57330, far outside
  // the tolerance of one.
  EXPECT_NEAR(static_cast<double>(system.framesMixed() - before), 1.3 * 44100, 1.0);
}

TEST_F(AudioSystemTest, ASourceHiddenAndShownInOneFramePlaysOnceAFrame) {
  source->SetClip(ConstantClip("tone", 5.0f, 0.1f));
  source->Play();
  Step(1);
  object->SetActive(false);
  object->SetActive(true);
  source->Play();
  Step(10);
  // Hiding rewinds the source, so the first step does not count. A source entered twice in the
  // system would move 2 * 735 per step and end at 20 steps.
  EXPECT_EQ(source->timeSamples(), 10 * kFramesPerStep);
}

TEST(AudioSilenceTest, ASilentStretchCountsItsFramesAsIfEveryFrameWereMixed) {
  // Frames of uneven length leave fractions of a sample frame to carry over.
  auto dt = [](int i) { return 0.0013f + 0.0001f * static_cast<float>(i % 3); };
  auto speaker = [](Runtime& runtime) {
    auto* s = runtime.CreateObject("Speaker").AddComponent<AudioSource>();
    s->SetClip(ConstantClip("tone", 5.0f, 0.1f));
    return s;
  };
  for (int silent : {0, 1, 7, 50}) {
    SCOPED_TRACE(silent);
    Runtime eager{kestrel::test::EngineContentConfig()}, lazy{kestrel::test::EngineContentConfig()};
    AudioSource* kept = speaker(eager);  // a source all along: every frame mixes
    AudioSource* late = speaker(lazy);
    late->object().SetActive(false);  // no source: the silent mix only counts
    for (int i = 0; i < 60; ++i) {
      if (i == silent) {
        // The object is shown before Play, because a hidden source refuses to start. Both sources
        // start in the same frame, so their positions can be compared at the end.
        late->object().SetActive(true);
        late->Play();
        kept->Play();
      }
      eager.Frame(dt(i));
      lazy.Frame(dt(i));
      // Compared after each frame, since a lost fraction may show as a difference of one frame
      // that a later frame evens out.
      ASSERT_EQ(lazy.GetSystem<AudioSystem>().framesMixed(),
                eager.GetSystem<AudioSystem>().framesMixed())
          << "frame " << i;
    }
    EXPECT_EQ(late->timeSamples(), kept->timeSamples());
    // Without this, two sources that never moved would pass as equal.
    EXPECT_GT(late->timeSamples(), 0);
  }
}

TEST_F(AudioSystemTest, HeadlessRunsOpenNoDevice) {
  audio();
  Step(5);
  EXPECT_FALSE(audio().deviceEnabled());
  EXPECT_FALSE(audio().deviceOpen());
  EXPECT_TRUE(audio().lastMix().empty());  // nobody listens, so nothing is mixed
}

TEST_F(AudioSystemTest, NoDeviceWarnsOnceAndKeepsThePace) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may change the storage that getenv points to; old then serves only to
  // tell a set variable from an unset one.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  source->SetClip(ConstantClip("tune", 5.0f, 0.1f));
  source->Play();
  audio().SetDeviceEnabled(true);
  audio().SetDeviceEnabled(true);
  EXPECT_FALSE(audio().deviceOpen());
  Step(60);
  EXPECT_EQ(source->time(), 1.0f);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.Contains("no audio device"));
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioSystemTest, CaptureWritesTheMixToAWavFile) {
  TempFolder folder("audio");
  const auto path = folder / "capture.wav";
  source->SetClip(ConstantClip("tune", 5.0f, 0.5f));
  source->Play();
  ASSERT_TRUE(audio().StartCapture(path));
  Step(60);
  audio().StopCapture();
  std::string error;
  auto written = WavFile::Read(path, "captured", error);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(written->channels(), 2);
  EXPECT_EQ(written->sampleRate(), 44100);
  EXPECT_EQ(written->samples(), 44100);
  // The mono clip reaches both sides at its full level. The tolerance covers rounding to the
  // file's whole-number samples.
  EXPECT_NEAR(written->Value(1000, 0), 0.5f, 1e-4);
  EXPECT_NEAR(written->Value(1000, 1), 0.5f, 1e-4);
}

TEST(AudioSystemSongsTest, SongsAreMadeOnlyWhileSomeoneListens) {
  RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "audio" / "content";
  Runtime runtime(config);
  auto& audio = runtime.GetSystem<AudioSystem>();
  Object& holder = runtime.CreateObject("speaker");
  auto* source = holder.AddComponent<AudioSource>();
  auto Step = [&](int frames) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kFrameTime);
  };
  // Nobody listens: the song plays by its length and position alone.
  auto song = AudioClip::Load(runtime, "Tune");
  ASSERT_TRUE(song->streamed());
  source->SetClip(song);
  source->Play();
  Step(120);
  // The position moves on by 120 * 735 = 88200 samples although the stream has not been started
  // yet.
  EXPECT_EQ(source->timeSamples(), 120 * kFramesPerStep);
  EXPECT_FALSE(song->stream()->started());
  // A capture listens to what is loaded already and to what loads from then on.
  TempFolder folder("audio");
  const auto path = folder / "song.wav";
  ASSERT_TRUE(audio.StartCapture(path));
  EXPECT_TRUE(song->stream()->started());
  auto hit = AudioClip::Load(runtime, "Blip");
  ASSERT_TRUE(hit->streamed());
  EXPECT_TRUE(hit->stream()->started());
  Step(2);
  audio.StopCapture();
  std::string error;
  auto written = WavFile::Read(path, "captured", error);
  ASSERT_TRUE(written) << error;
  std::vector<float> heard(2 * kFramesPerStep);
  // The song stood at 88200 when the capture began, so that is where the file's first frame comes
  // from. The buffer interleaves both sides, which puts frame 10, right side, at index 10 * 2 + 1
  // = 21. The other clip is loaded but not played, so it adds nothing.
  song->Read(120 * kFramesPerStep, kFramesPerStep, heard.data());
  EXPECT_NEAR(written->Value(10, 1), heard[21], 2.0 / 32767);
  std::filesystem::remove(path);
}

TEST_F(AudioSystemTest, CaptureToAnUnwritablePlaceIsAnError) {
  LogCapture log;
  EXPECT_FALSE(audio().StartCapture("/nonexistent-dir/deeper/out.wav"));
  EXPECT_TRUE(log.Contains("audio capture"));
  Step(2);  // and mixing goes on
}

TEST_F(AudioSystemTest, MixIsClippedAndScaledByTheMasterVolume) {
  source->SetClip(ConstantClip("loud", 1.0f, 0.8f));
  source->Play();
  source->PlayOneShot(ConstantClip("louder", 1.0f, 0.8f));
  EXPECT_FLOAT_EQ(MixLeft(4)[0], 1.0f);
  audio().masterVolume = 0.25f;
  // The sum is scaled before it is clipped: 1.6 * 0.25 = 0.4. Clipping first would give 0.25.
  EXPECT_FLOAT_EQ(MixLeft(4)[0], 0.4f);
}

TEST_F(AudioSystemTest, AMixGroupsLevelScalesOnlyItsOwnSources) {
  source->SetClip(ConstantClip("song", 1.0f, 0.5f));
  source->mixGroup = "music";
  source->Play();
  AudioSource* click = runtime.CreateObject("Click").AddComponent<AudioSource>();
  click->SetClip(ConstantClip("click", 1.0f, 0.25f));
  click->Play();
  EXPECT_FLOAT_EQ(MixLeft(4)[0], 0.75f);  // a group never set plays at full level
  struct Case {
    float level, heard;
  };
  // Group levels are held between 0 and 1, and NaN counts as 0. At 0.5 the song gives 0.25 and the
  // click its own 0.25; at 7 the song stays at 0.5, for 0.75 in all. The click is not in the
  // "music" group, so its share stays the same.
  for (const Case& c : {Case{0.5f, 0.5f}, Case{0.0f, 0.25f}, Case{-3.0f, 0.25f},
                        Case{std::nanf(""), 0.25f}, Case{7.0f, 0.75f}}) {
    audio().SetGroupVolume("music", c.level);
    EXPECT_FLOAT_EQ(MixLeft(4)[0], c.heard) << c.level;
  }
}

TEST(WavFileTest, WrittenFilesReadBack) {
  TempFolder folder("audio");
  const auto path = folder / "roundtrip.wav";
  {
    // The inner scope closes the writer, and with it the file, before the read below.
    WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 22050, error)) << error;
    const float frames[] = {0.0f, 0.0f, 0.5f, -0.5f, 2.0f, -2.0f};
    writer.Write(frames, 3);
    EXPECT_EQ(writer.framesWritten(), 3);
  }
  std::string error;
  auto clip = WavFile::Read(path, "roundtrip", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_NEAR(clip->Value(1, 0), 0.5f, 1e-4);
  EXPECT_NEAR(clip->Value(1, 1), -0.5f, 1e-4);
  EXPECT_NEAR(clip->Value(2, 0), 1.0f, 1e-4);  // clipped when written
}

TEST(WavFileTest, DamagedFilesAreRefusedWithAReason) {
  struct Case {
    std::string bytes;
    std::string reason;
  };
  // The lengths are given because the text holds zero bytes, at which a string built from a plain
  // literal would end.
  std::string noData = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20) +
                       std::string("\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0", 16);
  std::string sixChannels = noData;
  sixChannels[22] = 6;
  // With a data chunk added, missing sound data can no longer be the reason for the refusal.
  sixChannels += std::string("data\x04\0\0\0\0\0\0\0", 12);
  const Case cases[] = {
      {"", "not a WAV file"},
      {"RIFF....AVI LIST", "not a WAV file"},
      {noData, "no sound data"},
      {sixChannels, "only mono or stereo"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(WavFile::Parse(c.bytes, "bad", error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(WavFileTest, ContentWavIsPreferredOverADescription) {
  TempFolder content("audio");
  const auto& dir = content.path();
  std::filesystem::create_directories(dir / "audio");
  {
    WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(dir / "audio" / "hit.wav", 44100, error));
    const float frames[] = {0.25f, 0.25f};
    writer.Write(frames, 1);
  }
  RuntimeConfig config;
  config.contentDir = dir;
  Runtime runtime(config);
  auto clip = AudioClip::Load(runtime, "hit");
  // The file written above holds one stereo frame, so a length of one shows that the clip came
  // from it.
  EXPECT_EQ(clip->samples(), 1);
}

}  // namespace
}  // namespace engine::audiotest
