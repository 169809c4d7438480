// The frame's clock: real and game frame time, time scale, the frame-length cap, counters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

// The tests drive the runtime with chosen frame lengths and read its clock back, both between
// frames and from inside component steps. A frame's real time is limited first and then multiplied
// by the scale, and the results add up into the running totals. A scene load restarts the time
// since level load but leaves the other totals and the scale alone.
class FrameTimeTest : public CoreTest {
 protected:
  Runtime runtime{FixtureConfig()};
};

TEST_F(FrameTimeTest, GameTimeIsRealTimeTimesTheScaleAndALongFrameIsCapped) {
  constexpr float kCap = 1.0f / 3.0f;
  EXPECT_EQ(runtime.time().maximumDeltaTime, kCap);
  struct Case {
    float realDt;
    float scale;
    float deltaTime;
    float unscaledDeltaTime;
  };
  // The order of cap and scale shows in the row with 1.0 at scale 0.5: capping first gives 1/3 *
  // 0.5, about 0.167, while scaling first would give 0.5 and then a cap of 1/3.
  const Case cases[] = {
      {0.25f, 1.0f, 0.25f, 0.25f},      // normal play
      {0.25f, 0.5f, 0.125f, 0.25f},     // slowed
      {0.25f, 0.0f, 0.0f, 0.25f},       // held: game time stands still
      {2.0f, 1.0f, kCap, kCap},         // a stall becomes one capped step
      {1.0f, 0.5f, kCap * 0.5f, kCap},  // the cap applies to real time, then the scale
      {-1.0f, 1.0f, 0.0f, 0.0f},        // a clock that went back
      {0.125f, 2.0f, 0.25f, 0.125f},    // sped up
  };
  double time = 0.0, unscaled = 0.0;
  uint64_t frame = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.realDt << " scale " << c.scale);
    // The scale is set before the frame so that it already applies to that frame.
    runtime.SetTimeScale(c.scale);
    runtime.Frame(c.realDt);
    time += c.deltaTime;
    unscaled += c.unscaledDeltaTime;
    const Time& t = runtime.time();
    EXPECT_FLOAT_EQ(t.deltaTime, c.deltaTime);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, c.unscaledDeltaTime);
    EXPECT_EQ(t.timeScale, c.scale);
    EXPECT_NEAR(t.time, time, 1e-6);
    EXPECT_NEAR(t.unscaledTime, unscaled, 1e-6);
    // No scene is loaded between the cases, so this total runs level with the game time.
    EXPECT_NEAR(t.timeSinceLevelLoad, time, 1e-6);
    // The counter goes up for held and negative frames too.
    EXPECT_EQ(t.frameCount, ++frame);
  }
}

TEST_F(FrameTimeTest, PerFrameStepsRunWhileTheGameIsHeld) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  std::vector<float> seen;
  uint64_t startFrame = 0;
  Probe& a = ProbeOn(runtime, "A");
  a.atStart = [&](Probe& p) { startFrame = p.runtime().time().frameCount; };
  a.atUpdate = [&](Probe& p) { seen.push_back(p.runtime().time().deltaTime); };
  a.atLate = [&](Probe& p) { seen.push_back(p.runtime().time().unscaledDeltaTime); };
  runtime.SetTimeScale(0.0f);
  Frames(runtime, 2, 0.25f);
  // The start step already sees 1, so the counter advances before the steps of a frame run.
  EXPECT_EQ(startFrame, 1u);
  // Each frame adds a pair: scaled time 0 from update, then real time 0.25 from late update.
  EXPECT_THAT(seen, ::testing::ElementsAre(0.0f, 0.25f, 0.0f, 0.25f));
  EXPECT_EQ(runtime.time().time, 0.0);
  EXPECT_EQ(runtime.time().frameCount, 2u);
}

TEST_F(FrameTimeTest, SceneLoadsResetTimeSinceLevelLoadAndKeepTheScale) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  runtime.SetTimeScale(0.5f);
  Frames(runtime, 3, 0.25f);
  // Three frames of 0.25 at half speed: 3 * 0.125 = 0.375. These values are exact in binary.
  EXPECT_DOUBLE_EQ(runtime.time().timeSinceLevelLoad, 0.375);
  runtime.LoadScene("Second");
  runtime.Frame(0.25f);
  EXPECT_EQ(runtime.activeScene().name(), "Second");
  // The load happens within the frame, whose 0.125 counts towards the total of 0.5 but not towards
  // the new level.
  EXPECT_EQ(runtime.time().timeSinceLevelLoad, 0.0);
  EXPECT_DOUBLE_EQ(runtime.time().time, 0.5);
  EXPECT_EQ(runtime.timeScale(), 0.5f);
  runtime.Frame(0.25f);
  EXPECT_DOUBLE_EQ(runtime.time().timeSinceLevelLoad, 0.125);
  // Loading outside a frame resets the level time at once and adds neither time nor a frame.
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  EXPECT_EQ(runtime.time().timeSinceLevelLoad, 0.0);
  EXPECT_DOUBLE_EQ(runtime.time().time, 0.625);
  EXPECT_EQ(runtime.time().frameCount, 5u);
}

}  // namespace
}  // namespace engine::coretest
