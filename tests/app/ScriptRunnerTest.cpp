/*
 * Runs whole scripts against a small logging scene and checks what they do to frames, log checks,
 * fields, objects and simulated ads. Run loads a text into the ScriptRunner and executes it; the
 * runner advances the game through HeadlessStepper at a fixed 1/60 second, so durations turn into
 * known frame counts. Runtime state carries over from one Run to the next within a test, while log
 * counts begin again with each script. Many expected numbers therefore depend on the order of the
 * calls.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/FieldPath.h"
#include "app/HeadlessStepper.h"
#include "app/Options.h"
#include "app/ServiceSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/services/Advertising.h"

namespace app {
namespace {

constexpr double kDt = 1.0 / 60.0;

// The probe scene: "First", hidden "Hidden", "Parent" with "Child", each logging its steps.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The runner exists before the scene is loaded, so it can hold the lines the scene logs while
  // loading. The log test needs those early lines.
  ScriptRunnerTest() : runner(runtime, nullptr), stepper(runtime, nullptr, kDt, std::nullopt) {
    runtime.SetInputSource(&runner);
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    std::string error;
    auto data = loader.LoadFile(
        "Lifecycle", std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures/app/Lifecycle.json",
        error);
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed load
    // is recorded here and the null check below guards the rest.
    EXPECT_TRUE(data) << error;
    if (data) {
      EXPECT_TRUE(runtime.LoadSceneData(data));
    }
  }

  /// Loads and runs the script; the error when it fails, nullopt when it passes.
  std::optional<std::string> Run(const std::string& script) {
    std::string error;
    // The prefix tells a text that did not load from a script that failed while running.
    if (!runner.LoadText(script, "test.script", error)) return "load: " + error;
    if (!runner.Run(stepper, error)) return error;
    return std::nullopt;
  }

  engine::Runtime runtime;
  ScriptRunner runner;
  HeadlessStepper stepper;
};

TEST_F(ScriptRunnerTest, DurationsAndNumbersThatNoFrameCountOrFloatHoldsAreRefused) {
  struct Case {
    const char* line;
    const char* error;
  };
  // 1e300 fits a double but not a float, whose limit is about 3.4e38, so game values must refuse
  // it. 20000000s at 60 frames a second would be 1.2 billion frames, more than the 1000000001
  // already refused as a plain count. In "nans" and "infs" the last letter is the seconds suffix.
  const Case cases[] = {
      {"wait 1e300s", "\"1e300s\" is too long"},
      {"wait nans", "\"nans\" is not a finite duration"},
      {"wait infs", "\"infs\" is not a finite duration"},
      {"wait -infs", "\"-infs\" is not a finite duration"},
      {"wait -1s", "\"-1s\" is a negative duration"},
      {"wait -1", "\"-1\" is not a whole number of frames"},
      {"wait 1e300", "\"1e300\" is not a whole number of frames"},
      {"wait 99999999999999999999", "is not a whole number of frames"},
      {"wait 1000000001", "\"1000000001\" is too many frames"},
      {"wait 20000000s", "is too long at a frame time of"},
      {"until log \"first\" within nans", "within: \"nans\" is not a finite duration"},
      {"until First.active = false within 1e300s", "within: \"1e300s\" is too long"},
      {"expect never First.active = false for infs", "for: \"infs\" is not a finite"},
      {"tap 1e300 10", "tap takes pixel coordinates"},
      {"tap nan 10", "tap takes pixel coordinates"},
      {"timescale nan", "timescale takes a number, 0 or more"},
      {"timescale 1e300", "timescale takes a number, 0 or more"},
      {"pref float Speed 1e300", "usage: pref int KEY 3"},
      {"set First.transform.position 1e300 0 0", "is too large for a game value"},
      {"set First.LifecycleProbe.updates 1e300", "is too large for a game value"},
      {"call First.LifecycleProbe.SayLater 1e300", "is too large for a game value"},
      {"expect First.transform.position.99999999999 = 0", "is not x, y, z, w or an index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto frame = runtime.time().frameCount;
    const auto error = Run(c.line);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    // The refusal has to come before any frame runs. A bad limit on an until or an expect never
    // must not be noticed halfway through the wait.
    EXPECT_EQ(runtime.time().frameCount, frame);
  }
}

TEST_F(ScriptRunnerTest, WaitsRunWholeFramesRoundedUp) {
  // 0.05s at 1/60 second is 3 frames. Rounding up needs a small tolerance: otherwise a tiny error
  // in the division would make it 4, and 1e-300s would cost a whole frame.
  EXPECT_EQ(Run("wait 0\nwait 0s\nwait 2\nwait 0.05s\nwait 1e-300s\n"), std::nullopt);
  EXPECT_EQ(runtime.time().frameCount, 2u + 3u);  // a sliver of a frame is none
  // Stored floats may be NaN or infinite, unlike time scales and tap positions, which must be
  // finite.
  EXPECT_EQ(Run("pref float Speed nan\npref float Big inf\n"), std::nullopt);
}

TEST_F(ScriptRunnerTest, LogChecksSeeEarlyLinesAndEachUntilLooksAfterThePreviousMatch) {
  // The scene's own lines came before the script was loaded.
  EXPECT_GT(runner.heldLines(), 0u);
  // An until uses up the line it matches, while expect log only looks: "first start" is still
  // found after later matches. The total for "count" is 2 after the second until and "first count"
  // reaches 4 once the done line is in.
  EXPECT_EQ(Run("until log \"first create\" within 0s\n"
                "call First.LifecycleProbe.StartCountDown 3\n"
                "until log \"count\" within 0s\n"    // "first count 3", logged by the call
                "until log \"count\" within 1.1s\n"  // not the same line again: "first count 2"
                "expect log count \"count\" = 2\n"
                "until log \"count done\" within 3s\n"
                "expect log count \"first count\" = 4\n"
                "expect log count \"count\" >= 4\n"
                "expect log \"first start\"\n"
                "expect no log \"count 4\"\n"),
            std::nullopt);
  // With the script finished no later check can ask for old lines, so none are kept.
  EXPECT_EQ(runner.heldLines(), 0u);

  // The same words passed a moment ago. Now they find 0, because the earlier script's four lines
  // do not belong to this one.
  const auto error = Run("expect log count \"first count\" = 4\n");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("expected = 4 log lines containing \"first count\", found 0"),
            std::string::npos)
      << *error;  // a new script counts from its own start
}

TEST_F(ScriptRunnerTest, AnUntilLogLineSpentByOneWaitDoesNotEndTheNext) {
  const auto error =
      Run("call First.LifecycleProbe.Ping\nuntil log \"ping\" within 0s\nuntil log \"ping\" within "
          "0.1s\n");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("test.script:3: no log line contained \"ping\""), std::string::npos)
      << *error;
}

TEST(ScriptRunnerWithoutScript, KeepsNoLinesOnceFramesRun) {
  // Held lines must be dropped whether or not the runtime takes its input from the runner;
  // otherwise a windowed run without a script would gather log lines for as long as it lasts.
  for (bool polled : {true, false}) {
    SCOPED_TRACE(polled ? "headless, the runner feeds input" : "windowed, another source does");
    engine::Runtime runtime;
    ScriptRunner runner(runtime, nullptr);
    runtime.SetInputSource(polled ? &runner : nullptr);
    engine::Log::Message("before any frame");
    // Before the first frame a script may still be loaded and ask for early lines, so this one is
    // kept.
    EXPECT_EQ(runner.heldLines(), 1u);
    runtime.Frame(1.0f / 60.0f);
    engine::Log::Message("a line of a run without a script");
    EXPECT_EQ(runner.heldLines(), 0u);
    // The runner goes out of scope before the runtime, so the pointer to it is cleared first.
    runtime.SetInputSource(nullptr);
  }
}

TEST_F(ScriptRunnerTest, ExpectNoObjectPassesForMissingAndRemovedObjectsOnly) {
  struct Case {
    const char* line;
    const char* error;  // nullptr: passes
  };
  // A hidden object still counts as present. An unknown type is an error and not a pass, since a
  // misspelt name would otherwise satisfy the check every time. "@Camera" passes because the type
  // exists and nothing in the scene carries it.
  const Case cases[] = {
      {"expect no Ghost", nullptr},
      {"expect no \"Parent/Ghost\"", nullptr},
      {"expect no Hidden", "expected no object Hidden, found Hidden in scene \"Lifecycle\""},
      {"expect no Parent/Child", "found Parent/Child"},
      {"expect no @LifecycleProbe", "found First"},
      {"expect no @Camera", nullptr},
      {"expect no @Nothing", "\"Nothing\" is not a component type"},
      {"expect no", "usage: expect no OBJECT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto error = Run(c.line);
    if (!c.error) {
      EXPECT_EQ(error, std::nullopt);
    } else {
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
  }
  // Removed in this frame: gone for the script, children with it.
  runtime.Destroy(*runtime.FindIncludingHidden("Parent"));
  EXPECT_EQ(Run("expect no Parent\nexpect no Parent/Child\n"), std::nullopt);
  // The check above ran no frame after Destroy. This one repeats it once a frame has passed, so
  // the removal is covered on both sides of the frame.
  EXPECT_EQ(Run("wait 1\nexpect no Parent/Child\n"), std::nullopt);
}

TEST_F(ScriptRunnerTest, ExpectNeverWatchesEachOfTheNextFrames) {
  // The probe's count goes 1, 2, 3 over these frames, so it stays below 4 to the end.
  EXPECT_EQ(Run("expect never First.LifecycleProbe.updates >= 4 for 3\n"), std::nullopt);
  EXPECT_EQ(runtime.time().frameCount, 3u);
  // Not there at all: never holds.
  EXPECT_EQ(Run("expect never Ghost.LifecycleProbe.updates = 1 for 2\n"), std::nullopt);

  // Five frames have run by now, so the count becomes 6, 7 and 8. The condition holds at the third
  // watched frame, and the message reports both that position and the value found.
  const auto held = Run("expect never First.LifecycleProbe.updates = 8 for 10\n");
  ASSERT_TRUE(held);
  EXPECT_NE(held->find("test.script:1: expected never First.LifecycleProbe.updates = 8 for 10, it "
                       "held at frame 3 of 10: expected First.LifecycleProbe.updates = 8, found 8"),
            std::string::npos)
      << *held;
  EXPECT_EQ(runtime.time().frameCount, 8u);  // stops at the frame where it held

  struct Case {
    const char* line;
    const char* error;
  };
  // A missing object merely means the condition does not hold, as with Ghost above. A wrong field
  // on an existing object, an unknown type or a missing "for" can never be meant and must fail.
  const Case faults[] = {
      {"expect never First.LifecycleProbe.nothing = 1 for 2", "has no field \"nothing\""},
      {"expect never @Nothing.active = true for 2", "\"Nothing\" is not a component type"},
      {"expect never First.active = true", "usage: expect never"},
      {"expect never First.active true for 2", "usage: expect never"},
  };
  for (const auto& c : faults) {
    SCOPED_TRACE(c.line);
    const auto error = Run(c.line);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.error), std::string::npos) << *error;
  }
}

TEST_F(ScriptRunnerTest, AdsChangeTheSimulatedNetwork) {
  Options options;
  // The services are set up before Advertising is fetched and initialized, and the runner is
  // passed in so that script lines can steer the ads.
  SetUpServices(runtime, options, runner, false);
  auto& ads = engine::Advertising::Of(runtime);
  ads.Initialize();
  int skipped = 0;
  int completed = 0;
  // Counting the two results separately shows that one answer does not also trigger the other.
  ads.rewardedAdSkipped().Subscribe([&](const std::string&, const std::string&) { ++skipped; });
  ads.rewardedAdCompleted().Subscribe([&](const std::string&, const std::string&) { ++completed; });

  EXPECT_EQ(Run("ads never\n"), std::nullopt);
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_EQ(Run("ads ready\n"), std::nullopt);
  EXPECT_TRUE(ads.IsRewardedAdReady());

  // skip: ready, and the one shown is skipped without the script answering.
  EXPECT_EQ(Run("ads skip\n"), std::nullopt);
  ASSERT_TRUE(ads.IsRewardedAdReady());
  ads.ShowRewardedAd();
  // The result of a shown ad arrives while frames run, so the script has to wait before the
  // counters are read.
  EXPECT_EQ(Run("wait 2\n"), std::nullopt);
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(ads.HasPending());

  // Back to ready: shown ones wait for the script's answer again.
  EXPECT_EQ(Run("ads ready\n"), std::nullopt);
  ads.ShowRewardedAd();
  // The two frames before the answer show nothing by themselves; the counters below prove that the
  // ad was completed by the script and not skipped by the earlier setting.
  EXPECT_EQ(Run("wait 2\nad complete\nwait 1\n"), std::nullopt);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(skipped, 1);

  // A bare number is a fill rate and also switches the mode to simulated. At 0 that is still a
  // different mode from "never".
  EXPECT_EQ(Run("ads 0\n"), std::nullopt);
  EXPECT_EQ(ads.config().fill, engine::AdFill::Simulated);
  EXPECT_EQ(ads.config().fillRate, 0.0f);
  // A rate above 1 or NaN is refused, and so are a missing word, an unknown one and a second one.
  for (const char* bad : {"ads", "ads sometimes", "ads 1.5", "ads nan", "ads ready never"}) {
    SCOPED_TRACE(bad);
    const auto error = Run(bad);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("ads needs ready, never, skip, simulated or a fill rate"),
              std::string::npos)
        << *error;
  }
}

// Covers two ways of setting a read-only field, through a field path and through scene data.
// Reading stays possible in both forms of use, and jumpForce and gravity are guarded just like the
// vertical speed.
TEST(ScriptReadOnlyState, TheRunnersVerticalSpeedIsReadableNotSettable) {
  engine::Runtime runtime;
  engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
  std::string error;
  auto data = loader.LoadJson("Test", nlohmann::json::parse(R"({"objects": [
        {"name": "Hero", "components": [{"type": "PlayerController"}]}]})"),
                              "Test.json", error);
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(runtime.LoadSceneData(data));

  struct Case {
    const char* path;
    double value;
  };
  for (const Case& c : {Case{"Hero.PlayerController.verticalVelocity", 0.0},
                        Case{"Hero.PlayerController.jumpForce", 6.3},
                        Case{"Hero.PlayerController.gravity", 15.0}}) {
    SCOPED_TRACE(c.path);
    FieldPath path;
    ASSERT_TRUE(path.Parse(c.path, error)) << error;
    nlohmann::json value;
    ASSERT_TRUE(path.Read(runtime, value, error)) << error;
    // The tolerance leaves room for single precision: 6.3 held as a float is off by about
    // 0.0000002.
    EXPECT_NEAR(value.get<double>(), c.value, 1e-6);
    EXPECT_FALSE(path.Write(runtime, 1.0, error));
    EXPECT_NE(error.find("is read-only"), std::string::npos) << error;
  }

  // A scene may not set it either: the load fails and says where.
  auto setting =
      loader.LoadJson("Test", nlohmann::json::parse(R"({"objects": [{"name": "Hero", "components": [
        {"type": "PlayerController", "verticalVelocity": 3}]}]})"),
                      "Test.json", error);
  // The JSON is well formed, so building the scene data succeeds. The field is refused only when
  // the runtime loads that data, and the reason is then in lastLoadError.
  ASSERT_TRUE(setting) << error;
  EXPECT_FALSE(runtime.LoadSceneData(setting));
  EXPECT_NE(runtime.lastLoadError().find("verticalVelocity: is read-only"), std::string::npos)
      << runtime.lastLoadError();
}

}  // namespace
}  // namespace app
