// The frame's profile: one entry per phase, summed over the frames run, cheap to read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/FrameProfile.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

// The tests check the profile's arithmetic with times added by hand, then check that a running
// runtime fills it. Add puts time into a phase, EndFrame closes the frame, and the means divide
// the sums by the number of closed frames. This list drives the loops over phases, so it has to
// name each phase once.
constexpr FramePhase kPhases[] = {
    FramePhase::Input,    FramePhase::Start,      FramePhase::Physics,   FramePhase::Update,
    FramePhase::Routines, FramePhase::LateUpdate, FramePhase::Animation, FramePhase::Audio,
    FramePhase::Render,   FramePhase::EndOfFrame,
};

TEST(FrameProfileTest, EveryPhaseHasItsOwnName) {
  std::set<std::string> names;
  for (FramePhase phase : kPhases) names.insert(std::string(FrameProfile::Name(phase)));
  // The set drops duplicates, so a shared name, or a phase left out of the list, makes the size
  // fall short of kPhaseCount.
  EXPECT_EQ(names.size(), FrameProfile::kPhaseCount);
  EXPECT_EQ(names.count(""), 0u);
  EXPECT_EQ(FrameProfile::Name(FramePhase::LateUpdate), "late update");
}

TEST(FrameProfileTest, MeansAreTheSumsOverTheFramesAndResetStartsAgain) {
  FrameProfile profile;
  EXPECT_EQ(profile.MeanMicros(FramePhase::Update), 0.0);  // no frame yet: no division
  EXPECT_EQ(profile.MeanFrameMicros(), 0.0);
  profile.Add(FramePhase::Update, 30.0);
  profile.Add(FramePhase::Render, 10.0);
  profile.EndFrame();
  // Render gets no time in this second frame. Update's mean is (30 + 10) / 2 = 20, and the whole
  // frame's is (40 + 10) / 2 = 25.
  profile.Add(FramePhase::Update, 10.0);
  profile.EndFrame();
  EXPECT_EQ(profile.frames(), 2u);
  EXPECT_DOUBLE_EQ(profile.MeanMicros(FramePhase::Update), 20.0);
  EXPECT_DOUBLE_EQ(profile.lastMicros(FramePhase::Update), 10.0);
  EXPECT_DOUBLE_EQ(profile.totalMicros(FramePhase::Render), 10.0);
  EXPECT_DOUBLE_EQ(profile.MeanFrameMicros(), 25.0);
  profile.Reset();
  EXPECT_EQ(profile.frames(), 0u);
  EXPECT_EQ(profile.totalMicros(FramePhase::Update), 0.0);
}

TEST(FrameProfileTest, TheRuntimeTimesOneFrameInEachStretchAndFillsNoPhaseWithANegativeTime) {
  Runtime runtime{FixtureConfig()};
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  // One frame in kSampleEvery is timed, the first among them; a held frame counts as well.
  runtime.Frame(0.0f);
  // With the held frame this makes 2 * kSampleEvery frames, which is two full stretches and so two
  // timed frames.
  Frames(runtime, 2 * FrameProfile::kSampleEvery - 1, kDt);
  const FrameProfile& profile = runtime.frameProfile();
  EXPECT_EQ(profile.frames(), 2u);
  double sum = 0.0;
  for (FramePhase phase : kPhases) {
    EXPECT_GE(profile.totalMicros(phase), 0.0) << FrameProfile::Name(phase);
    sum += profile.totalMicros(phase);
  }
  EXPECT_DOUBLE_EQ(profile.MeanFrameMicros(), sum / 2.0);
  runtime.frameProfile().Reset();
  // Two whole stretches have passed, so this frame opens a third and is timed; the count is 1 and
  // not 3 because of the reset.
  runtime.Frame(kDt);
  EXPECT_EQ(runtime.frameProfile().frames(), 1u);
}

}  // namespace
}  // namespace engine::coretest
