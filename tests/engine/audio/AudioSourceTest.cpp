/*
 * Drives one AudioSource through its life and checks its position, its state and the sound it adds
 * to the mix. The fixture gives a test its own runtime with one speaker, so state does not carry
 * over between tests. Time moves in two ways: Step runs whole runtime frames of 735 sample frames,
 * while MixLeft and Mix pull an exact number of frames at once, which moves the source on as well.
 * Positions are compared as whole clip samples, so the expected values are exact.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audiotest {
namespace {

using AudioSourceTest = AudioFixture;

// Starts or resumes a source from its per-frame step, as game code does.
class SongStarter : public Component {
  KESTREL_COMPONENT(SongStarter)

 public:
  AudioSource* song = nullptr;
  bool start = false;
  // Unlike start, this is not cleared after use, so it also holds for later starts until a test
  // changes it.
  bool fromNextFrame = false;

  void OnUpdate() override {
    // Reading and clearing the request in one step makes it last a single frame; otherwise the
    // source would be started again on the next update.
    if (!std::exchange(start, false)) return;
    if (song->isPaused())
      song->UnPause();
    else
      song->Play();
    if (fromNextFrame) song->FromNextFrame();
  }
  static void Describe(TypeBuilder<SongStarter>&) {}
};

TEST_F(AudioSourceTest, PositionAdvancesWithRealFrameTime) {
  source->SetClip(ConstantClip("tone", 5.0f, 0.1f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Step(60);
  EXPECT_EQ(source->timeSamples(), 60 * kFramesPerStep);
  EXPECT_EQ(source->time(), 1.0f);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotHoldSound) {
  source->SetClip(ConstantClip("tone", 5.0f, 0.1f));
  source->Play();
  runtime.SetTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(source->timeSamples(), 30 * kFramesPerStep);
}

TEST_F(AudioSourceTest, PitchAdvancesThePositionAtItsRate) {
  struct Case {
    float pitch;
    int64_t expectedFrames;  // after one second
  };
  // The expected position is 44100 times the pitch, so 1.5 gives 66150. A pitch of zero or below
  // holds the position instead of running backwards. The clip's 441000 samples keep the fastest
  // case clear of its end.
  for (const Case& c : {Case{1.0f, 44100}, Case{0.5f, 22050}, Case{2.0f, 88200}, Case{1.5f, 66150},
                        Case{0.0f, 0}, Case{-1.0f, 0}}) {
    SCOPED_TRACE(c.pitch);
    source->SetClip(ConstantClip("long", 10.0f, 0.1f));
    source->Stop();
    source->pitch = c.pitch;
    source->Play();
    Step(60);
    EXPECT_EQ(source->timeSamples(), c.expectedFrames);
  }
}

TEST_F(AudioSourceTest, PitchCountsInTheClipsOwnSampleRate) {
  source->SetClip(ConstantClip("half-rate", 5.0f, 0.1f, 22050));
  source->Play();
  Step(60);
  // Positions count the clip's samples, not output frames: 44100 output frames take up 22050
  // samples of a 22050 Hz clip.
  EXPECT_EQ(source->timeSamples(), 22050);
  EXPECT_EQ(source->time(), 1.0f);
}

TEST_F(AudioSourceTest, PositionIsKeptInWholeSamplesAndClamped) {
  source->SetClip(ConstantClip("two-seconds", 2.0f, 0.1f));
  struct Case {
    float set;
    int64_t frames;
  };
  // A set time is cut down to a whole sample and held between zero and the clip's end. 0.00001 s
  // is 0.441 samples and becomes 0, the fourth case is 1.5 samples and becomes 1, and 5 s stops at
  // the 88200 samples that the clip has.
  for (const Case& c : {Case{0.4f, 17640}, Case{1.0f, 44100}, Case{0.00001f, 0},
                        Case{0.5f / 44100.0f * 3.0f, 1}, Case{5.0f, 88200}, Case{-1.0f, 0}}) {
    SCOPED_TRACE(c.set);
    source->SetTime(c.set);
    EXPECT_EQ(source->timeSamples(), c.frames);
    EXPECT_EQ(source->time(), static_cast<float>(c.frames / 44100.0));
  }
  source->SetTime(1.2345678f);
  EXPECT_EQ(source->time(), static_cast<float>(54444 / 44100.0));  // floor(1.2345678 * 44100)
}

TEST_F(AudioSourceTest, PositionSetWhilePlayingMovesPlayback) {
  source->SetClip(ConstantClip("song", 10.0f, 0.1f));
  source->Play();
  Step(10);
  source->SetTime(3.0f);
  Step(60);
  EXPECT_EQ(source->time(), 4.0f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAfterPauseGoesOnFromThePause) {
  source->SetClip(ConstantClip("song", 10.0f, 0.1f));
  source->Play();
  Step(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Step(100);
  EXPECT_EQ(source->timeSamples(), 30 * kFramesPerStep);
  source->Play();
  Step(30);
  EXPECT_EQ(source->timeSamples(), 60 * kFramesPerStep);
}

TEST_F(AudioSourceTest, AStartFromNextFrameLeavesTheFrameUnderWayOut) {
  source->SetClip(ConstantClip("song", 10.0f, 0.1f));
  auto* starter = object->AddComponent<SongStarter>();
  starter->song = source;
  Step();  // the starter's first frame
  for (const bool fromNextFrame : {false, true}) {
    SCOPED_TRACE(fromNextFrame);
    source->Stop();
    starter->start = true;
    starter->fromNextFrame = fromNextFrame;
    Step();
    EXPECT_TRUE(source->isPlaying());
    // A start made during the update is heard in that same frame, so the position is already 735
    // after one step. Leaving the frame out gives 0, and the following step then brings 735
    // instead of 1470.
    EXPECT_EQ(source->timeSamples(), fromNextFrame ? 0 : kFramesPerStep);
    Step();
    EXPECT_EQ(source->timeSamples(), (fromNextFrame ? 1 : 2) * kFramesPerStep);
  }
  // A resumption as well; between frames it holds nothing.
  source->Pause();
  // fromNextFrame is still true from the last pass of the loop. The source was paused at 735,
  // resumes through UnPause, and stays at 735 for this frame.
  starter->start = true;
  Step();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), kFramesPerStep);
  // No frame is under way here, so there is nothing to leave out and the next step counts in full,
  // up to 1470.
  source->FromNextFrame();
  Step();
  EXPECT_EQ(source->timeSamples(), 2 * kFramesPerStep);
}

TEST_F(AudioSourceTest, UnPauseGoesOnAndDoesNothingWhenNotPaused) {
  source->SetClip(ConstantClip("song", 10.0f, 0.1f));
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  Step(6);
  source->Pause();
  Step(6);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Step(6);
  EXPECT_EQ(source->timeSamples(), 12 * kFramesPerStep);
}

TEST_F(AudioSourceTest, StopRewindsAndPlayStartsFromTheStart) {
  source->SetClip(ConstantClip("song", 10.0f, 0.1f));
  source->Play();
  Step(30);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->Play();
  Step(1);
  EXPECT_EQ(source->timeSamples(), kFramesPerStep);
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsAgain) {
  source->SetClip(ConstantClip("song", 10.0f, 0.1f));
  source->Play();
  Step(30);
  source->Play();
  Step(1);
  EXPECT_EQ(source->timeSamples(), kFramesPerStep);
}

TEST_F(AudioSourceTest, ClipThatEndsStopsAndRewinds) {
  source->SetClip(ConstantClip("short", 0.25f, 0.1f));
  source->Play();
  // The clip has 11025 samples, which 15 steps cover exactly; the sixteenth carries the position
  // past the end.
  Step(16);  // 0.2667 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAround) {
  source->SetClip(ConstantClip("loop", 0.5f, 0.1f));
  source->loop = true;
  source->Play();
  Step(75);  // 1.25 s
  EXPECT_TRUE(source->isPlaying());
  // 75 steps make 55125 samples. Two rounds of 22050 are taken off, which leaves 11025.
  EXPECT_EQ(source->timeSamples(), 11025);
  EXPECT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, OneShotPlaysOnTopWithoutInterrupting) {
  source->SetClip(ConstantClip("bed", 10.0f, 0.25f));
  source->Play();
  Step(10);
  source->PlayOneShot(ConstantClip("blip", 0.1f, 0.5f));
  EXPECT_EQ(source->oneShotCount(), 1u);
  // This mix also moves the source on by 100 frames, which the position check below includes. The
  // levels add up: 0.25 + 0.5 = 0.75.
  const auto both = MixLeft(100);
  EXPECT_FLOAT_EQ(both[0], 0.75f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 10 * kFramesPerStep + 100);
  Step(10);  // the 0.1 s shot is over
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_FLOAT_EQ(MixLeft(10)[0], 0.25f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotOnAStoppedSourceAndItsVolumeScale) {
  source->volume = 0.5f;
  source->PlayOneShot(ConstantClip("blip", 1.0f, 0.8f), 0.5f);
  EXPECT_FALSE(source->isPlaying());
  // The clip's level, the source's volume and the shot's own scale multiply: 0.8 * 0.5 * 0.5 =
  // 0.2.
  EXPECT_FLOAT_EQ(MixLeft(4)[0], 0.2f);
  source->Stop();
  EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndBelowZeroIsSilence) {
  source->SetClip(ConstantClip("level", 10.0f, 0.5f));
  source->Play();
  struct Case {
    float volume;
    bool mute;
    float heard;
  };
  // A volume of 2 is held at 1, so the clip's 0.5 comes out unchanged. A negative volume gives
  // silence, where a plain product would turn the wave upside down at a low level.
  for (const Case& c :
       {Case{1.0f, false, 0.5f}, Case{0.5f, false, 0.25f}, Case{2.0f, false, 0.5f},
        Case{0.0f, false, 0.0f}, Case{-0.02f, false, 0.0f}, Case{1.0f, true, 0.0f}}) {
    SCOPED_TRACE(c.volume);
    source->volume = c.volume;
    source->mute = c.mute;
    const int64_t before = source->timeSamples();
    EXPECT_FLOAT_EQ(MixLeft(8)[4], c.heard);
    EXPECT_EQ(source->timeSamples(), before + 8);  // silent sources still move on
  }
}

TEST_F(AudioSourceTest, PitchResamplesBetweenSamples) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  source->SetClip(std::make_shared<AudioClip>("ramp", 1, 44100, ramp));
  source->pitch = 0.5f;
  source->Play();
  const auto left = MixLeft(4);
  EXPECT_FLOAT_EQ(left[0], 0.0f);
  // At half pitch, output frame 1 falls midway between the values 0 and 0.001, hence 0.0005; frame
  // 2 lands on the second sample itself.
  EXPECT_FLOAT_EQ(left[1], 0.0005f);
  EXPECT_FLOAT_EQ(left[2], 0.001f);
}

TEST_F(AudioSourceTest, StereoClipKeepsItsSides) {
  source->SetClip(std::make_shared<AudioClip>(
      "sides", 2, 44100, std::vector<float>{0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f}));
  source->Play();
  std::vector<float> out(4, 0.0f);
  // Mix is called directly because MixLeft drops the right side. The buffer holds two frames of
  // interleaved left and right, four floats.
  audio().Mix(2, out.data());
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[1], 0.9f);
}

TEST_F(AudioSourceTest, ClipFieldLoadsByNameAndAChangeStopsPlayback) {
  audio().library().Add(ConstantClip("first", 2.0f, 0.1f));
  audio().library().Add(ConstantClip("second", 3.0f, 0.1f));
  source->clipName = "first";
  source->Play();
  ASSERT_TRUE(source->clip());
  EXPECT_EQ(source->clip()->name(), "first");
  Step(6);
  source->SetClip(AudioClip::Load(runtime, "second"));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clipName, "second");
  EXPECT_FLOAT_EQ(source->clip()->length(), 3.0f);
}

TEST_F(AudioSourceTest, NamedClipIsLoadedWhenGiven) {
  audio().library().Add(ConstantClip("song", 2.0f, 0.1f));
  source->SetClip(AudioClip::Named("song"));
  ASSERT_TRUE(source->clip());
  EXPECT_FALSE(source->clip()->unresolved());
  EXPECT_FLOAT_EQ(source->clip()->length(), 2.0f);
}

TEST_F(AudioSourceTest, MissingClipLogsAnErrorAndPlaysSilence) {
  LogCapture log;
  source->clipName = "no-such-sound";
  source->Play();
  // A failed load still yields a clip, an empty one, not null. Mixing it gives zeros.
  ASSERT_TRUE(source->clip());
  EXPECT_TRUE(source->clip()->empty());
  EXPECT_FLOAT_EQ(MixLeft(16)[8], 0.0f);
  Step(3);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].channel, LogChannel::Engine);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("no-such-sound"));
  // Asking again does not repeat the error.
  EXPECT_TRUE(AudioClip::Load(runtime, "no-such-sound")->empty());
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(AudioSourceTest, NamesThatAreNotPlainAreRefused) {
  for (const char* name : {"../scenes/index", "/etc/passwd", "sub/dir", ".hidden", ""}) {
    SCOPED_TRACE(name);
    // A new capture for each name keeps a message from an earlier pass from satisfying the check.
    LogCapture log;
    EXPECT_TRUE(AudioClip::Load(runtime, name)->empty());
    EXPECT_TRUE(log.Contains("not a clip name"));
  }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndHidingStops) {
  Object& other = runtime.CreateObject("Radio");
  // The object is hidden before the source is added, which leaves time to set playOnAwake before
  // the source is first enabled.
  other.SetActive(false);
  auto* radio = other.AddComponent<AudioSource>();
  radio->SetClip(ConstantClip("tune", 5.0f, 0.1f));
  radio->playOnAwake = true;
  EXPECT_FALSE(radio->isPlaying());
  other.SetActive(true);
  EXPECT_TRUE(radio->isPlaying());
  Step(2);
  other.SetActive(false);
  EXPECT_FALSE(radio->isPlaying());
  // Hiding acts like Stop, not like Pause: the position goes back to zero.
  EXPECT_EQ(radio->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAHiddenSourceWarnsAndDoesNothing) {
  LogCapture log;
  source->SetClip(ConstantClip("tune", 5.0f, 0.1f));
  object->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("disabled source"));
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarns) {
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("without a clip"));
}

TEST_F(AudioSourceTest, DescribedForScenes) {
  const auto& type = AudioSource::StaticType();
  for (const char* field : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute", "time"})
    EXPECT_NE(type.FindField(field), nullptr) << field;
  for (const char* method : {"Play", "Pause", "UnPause", "Stop"})
    EXPECT_NE(type.FindMethod(method), nullptr) << method;
}

}  // namespace
}  // namespace engine::audiotest
