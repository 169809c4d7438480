// Components of a class that steps its own runs take exactly the steps, in exactly the order,
// that single calls would give them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/core/StepEach.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {

/// Notes "<name>:run" each step; `act` lets a test act inside one.
class RunTicker final : public Component {
  KESTREL_COMPONENT(RunTicker)
 public:
  std::function<void(RunTicker&)> act;

  void OnUpdate() override {
    Steps().push_back(name() + ":run");
    if (act) act(*this);
  }
  static void UpdateRun(Component* const* first, Component* const* last, uint32_t frame) {
    ++runCalls;
    StepEach<RunTicker>(first, last, frame);
  }
  static inline int runCalls = 0;
};

namespace {

using ::testing::ElementsAre;

class UpdateRunTest : public CoreTest {
 protected:
  void SetUp() override { RunTicker::runCalls = 0; }
  RunTicker& TickerOn(const char* name) { return *runtime.Find(name)->GetComponent<RunTicker>(); }
  Runtime runtime{FixtureConfig()};
};

TEST_F(UpdateRunTest, NeighboursAreSteppedInOneCallAndInSceneOrder) {
  Build(runtime, R"({"objects": [
    {"name": "R1", "components": [{"type": "RunTicker"}]},
    {"name": "R2", "components": [{"type": "RunTicker"}]},
    {"name": "R3", "components": [{"type": "RunTicker"}]},
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "R4", "components": [{"type": "RunTicker"}]},
    {"name": "R5", "components": [{"type": "RunTicker"}]}]})");
  runtime.Frame(kDt);
  TakeSteps();
  RunTicker::runCalls = 0;
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(),
              ElementsAre("R1:run", "R2:run", "R3:run", "A:update", "R4:run", "R5:run", "A:late"));
  EXPECT_EQ(RunTicker::runCalls, 2);
}

TEST_F(UpdateRunTest, AloneItIsSteppedLikeAnyOther) {
  Build(runtime, R"({"objects": [
    {"name": "R1", "components": [{"type": "RunTicker"}]},
    {"name": "A", "components": [{"type": "Probe"}]}]})");
  runtime.Frame(kDt);
  TakeSteps();
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("R1:run", "A:update", "A:late"));
  EXPECT_EQ(RunTicker::runCalls, 0);
}

TEST_F(UpdateRunTest, EachIsAskedWhetherReadyWhenItsTurnComes) {
  Build(runtime, R"({"objects": [
    {"name": "R1", "components": [{"type": "RunTicker"}]},
    {"name": "R2", "components": [{"type": "RunTicker"}]},
    {"name": "R3", "components": [{"type": "RunTicker"}]},
    {"name": "R4", "components": [{"type": "RunTicker"}]}]})");
  runtime.Frame(kDt);
  TakeSteps();
  // Switched off by a neighbour's step earlier in the same run: no step this frame. Switched
  // off and on again there: enabled during this frame, so none either. A failing step is
  // reported and the run goes on.
  TickerOn("R1").act = [&](RunTicker&) {
    TickerOn("R2").SetEnabled(false);
    TickerOn("R3").SetEnabled(false);
    TickerOn("R3").SetEnabled(true);
  };
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("R1:run", "R4:run"));

  TickerOn("R1").act = [](RunTicker&) { throw std::runtime_error("broken"); };
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("R1:run", "R3:run", "R4:run"));
  EXPECT_TRUE(log.Contains("broken"));
}

}  // namespace
}  // namespace engine::coretest
