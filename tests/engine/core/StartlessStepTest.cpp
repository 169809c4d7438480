// Components without a start step take the same frames as those with one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {

/// Per-frame steps only, no start step: notes "<name>:tick".
class Ticker : public Component {
  KESTREL_COMPONENT(Ticker)
 public:
  // Writes to the same record that TakeSteps empties for the probes, so the order between the two
  // kinds of component shows.
  void OnUpdate() override { Steps().push_back(name() + ":tick"); }
};

namespace {

using ::testing::ElementsAre;

class StartlessStepTest : public CoreTest {
 protected:
  Runtime runtime{FixtureConfig()};
};

TEST_F(StartlessStepTest, UpdatesFromTheFirstFrameInSceneOrder) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "T", "components": [{"type": "Ticker"}]},
    {"name": "C", "components": [{"type": "Probe"}]}]})");
  // Drops anything noted while building, which leaves only the frame's own steps to compare.
  TakeSteps();
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:start", "C:start", "A:update", "T:tick", "C:update",
                                       "A:late", "C:late"));
}

TEST_F(StartlessStepTest, AddedOrShownDuringAFrameUpdatesFromTheNextFrame) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Ticker"}]}]})");
  runtime.Frame(kDt);
  bool once = false;
  ProbeOn(runtime, "A").atUpdate = [&](Probe& p) {
    // exchange returns the old value: false on the first update, true from then on. Without it the
    // second frame would add another Ticker.
    if (std::exchange(once, true)) return;
    p.object().AddComponent<Ticker>();
    runtime.FindIncludingHidden("Hidden")->SetActive(true);
  };
  TakeSteps();
  runtime.Frame(kDt);
  // Hidden comes after A in the scene and is shown before its turn, yet it still waits for the
  // next frame, as does the Ticker added to A.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A:late"));
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A:tick", "Hidden:tick", "A:late"));
}

TEST_F(StartlessStepTest, DisabledBeforeItsFirstFrameUpdatesOnlyOnceEnabledAgain) {
  Build(runtime, R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
  auto* ticker = runtime.Find("T")->GetComponent<Ticker>();
  ticker->SetEnabled(false);
  runtime.Frame(kDt);
  EXPECT_TRUE(TakeSteps().empty());
  ticker->SetEnabled(true);
  runtime.Frame(kDt);
  // Enabling takes effect in the very next frame, with no extra frame lost to a start step.
  EXPECT_THAT(TakeSteps(), ElementsAre("T:tick"));
}

}  // namespace
}  // namespace engine::coretest
