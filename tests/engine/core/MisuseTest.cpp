// The misuse tier: a call made at the wrong time names the caller's mistake to a handler
// that tests can replace, and the call then backs out without doing anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/EngineAssert.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Member order matters: the list comes before the handler that fills it, and the handler before
// the runtime, so misuse reported while the runtime is built or torn down is recorded too.
class MisuseTest : public CoreTest {
 protected:
  std::vector<AssertFailure> failures;
  EngineAssert::Scoped recording{[this](const AssertFailure& f) { failures.push_back(f); }};
  Runtime runtime{FixtureConfig()};
};

TEST_F(MisuseTest, AFailedCheckReachesTheHandlerWithItsMessageAndPlace) {
  EXPECT_TRUE(EngineAssert::That(true, "never shown"));
  EXPECT_THAT(failures, IsEmpty());
  // Has to stay directly above the failing check: the expected line is this one plus one.
  const int line = __LINE__ + 1;
  // That hands its condition back, which is how a caller knows to back out once the handler has
  // returned.
  EXPECT_FALSE(EngineAssert::That(false, "Thing::Call given a negative count"));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, "Thing::Call given a negative count");
  EXPECT_THAT(failures[0].file, HasSubstr("MisuseTest.cpp"));
  EXPECT_EQ(failures[0].line, line);
  EXPECT_THAT(EngineAssert::Describe(failures[0]),
              HasSubstr("engine misuse: Thing::Call given a negative count (" + failures[0].file +
                        ":" + std::to_string(line) + ")"));
}

TEST_F(MisuseTest, AScopedHandlerPutsTheOneBeforeItBack) {
  int inner = 0;
  {
    // Takes the place of the fixture's recording handler until the block ends. "first" therefore
    // counts in inner only, and "second" lands in failures again.
    EngineAssert::Scoped counting{[&](const AssertFailure&) { ++inner; }};
    EngineAssert::Fail("first");
  }
  EngineAssert::Fail("second");
  EXPECT_EQ(inner, 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, "second");
}

// A plain TEST without the fixture, because the fixture's recording handler would take the failure
// and nothing would abort.
TEST(MisuseDeathTest, TheDefaultHandlerWritesTheMessageAndAborts) {
  // The threadsafe style runs the test binary again for the child process instead of carrying on
  // from a bare fork, which matters when other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(EngineAssert::Fail("Runtime::Frame called from inside a frame"),
               "engine misuse: Runtime::Frame called from inside a frame");
}

TEST_F(MisuseTest, CallsThatWouldFreeWhatTheFrameVisitsAreRefusedFromInsideAStep) {
  struct Case {
    const char* what;
    const char* named;  // the call the message names
    std::function<void(Runtime&)> call;
  };
  const Case cases[] = {
      {"load at once", "LoadSceneImmediately",
       [](Runtime& r) { EXPECT_FALSE(r.LoadSceneImmediately("Second")); }},
      {"build data at once", "LoadSceneData",
       [](Runtime& r) {
         std::string error;
         EXPECT_FALSE(r.LoadSceneData(ParseScene(R"({"objects": []})", error)));
       }},
      {"shut down", "Shutdown", [](Runtime& r) { r.Shutdown(); }},
      {"a frame in a frame", "Frame", [](Runtime& r) { r.Frame(kDt); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    failures.clear();
    // Loading at once is allowed here, between frames. It gives each row a newly loaded scene, so
    // the probe has to be looked up again afterwards.
    ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
    Probe& alpha = ProbeOn(runtime, "Alpha");
    int calls = 0;
    alpha.atUpdate = [&](Probe&) {
      // Only the first update makes the refused call. The hook is still set during the second
      // frame below, and a repeat there would raise the failure count to 2.
      if (calls++ == 0) c.call(runtime);
    };
    runtime.Frame(kDt);
    TakeSteps();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0].message, HasSubstr(c.named));
    EXPECT_THAT(failures[0].message, HasSubstr("inside a frame"));
    // Nothing was done: the same scene, its components alive, the next frame as usual.
    EXPECT_EQ(runtime.activeScene().name(), "First");
    runtime.Frame(kDt);
    // Both probes still update and late-update in their usual order, which shows that the refused
    // call left the scene's components in place.
    EXPECT_THAT(TakeSteps(),
                ::testing::ElementsAre("alpha:update", "beta:update", "alpha:late", "beta:late"));
    EXPECT_EQ(failures.size(), 1u);
    // The hook refers to calls and c, which end with this pass of the loop, so it must not outlive
    // them.
    alpha.atUpdate = nullptr;
  }
}

TEST_F(MisuseTest, AFrameTimeThatIsNotANumberIsReportedAndRunsAsAHeldFrame) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  runtime.Frame(kDt);
  const double before = runtime.time().time;
  runtime.Frame(std::numeric_limits<float>::quiet_NaN());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0].message, HasSubstr("not a number"));
  // Exact equality is meant: the held frame adds nothing to the clock. Had the bad value been
  // added, the time would stay not-a-number in every later frame, which the finite check below
  // would catch.
  EXPECT_EQ(runtime.time().time, before);
  EXPECT_EQ(runtime.time().deltaTime, 0.0f);
  runtime.Frame(kDt);
  EXPECT_TRUE(std::isfinite(runtime.time().time));
  EXPECT_GT(runtime.time().time, before);
}

// Runs loads, a frame and a shutdown one after another, never one inside another. The checks must
// look at where a call is made, not at the call itself.
TEST_F(MisuseTest, OutsideAFrameTheSameCallsAreNoMisuse) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  ASSERT_TRUE(runtime.LoadSceneImmediately("Second"));
  runtime.Frame(kDt);
  runtime.Shutdown();
  EXPECT_THAT(failures, IsEmpty());
}

}  // namespace
}  // namespace engine::coretest
