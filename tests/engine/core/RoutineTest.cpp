// Timed routines: next frame, seconds of game time, background loads; when they stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LoadOperation.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The part before the first wait runs inside StartRoutine itself; each wait then hands control
// back until a later routine step.
Routine TwoFrames(Probe& p) {
  p.Note("begin");
  co_await NextFrame();
  p.Note("one");
  co_await NextFrame();
  p.Note("two");
}

// The text is taken by value so that the coroutine keeps its own copy: the caller's temporary is
// gone by the time the wait ends.
Routine Seconds(Probe& p, double seconds, std::string done) {
  co_await WaitSeconds(seconds);
  p.Note(done);
}

// Never finishes by itself, so its ticks count the routine steps it lived through.
Routine EveryFrame(Probe& p) {
  for (;;) {
    co_await NextFrame();
    p.Note("tick");
  }
}

Routine Faulty(Probe& p) {
  co_await NextFrame();
  // Leaves by an exception, so the note after it must never appear.
  p.Fail();
  p.Note("not reached");
}

// Holds its own share of the load, which therefore lives at least as long as the wait.
Routine AwaitLoad(Probe& p, std::shared_ptr<LoadOperation> load) {
  co_await WaitForLoad(load);
  p.Note("loaded " + p.runtime().activeScene().name());
}

class RoutineTest : public CoreTest {
 protected:
  // Puts two probes on A, one labelled A2, to show the order within one object as well as between
  // objects. The pointers a and b are set only here, so a test has to call this before using them.
  void BuildAB() {
    Build(runtime, R"({"objects": [
      {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe", "label": "A2"}],
       "children": [{"name": "Child", "components": [{"type": "Probe"}]}]},
      {"name": "B", "components": [{"type": "Probe"}]}]})");
    a = &ProbeOn(runtime, "A");
    b = &ProbeOn(runtime, "B");
  }
  Runtime runtime{FixtureConfig()};
  Probe* a = nullptr;
  Probe* b = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndResumesAfterTheNextFramesUpdates) {
  BuildAB();
  runtime.Frame(kDt);
  // Drops the steps of the first frame, so that the lists below hold only what the following
  // frames do.
  TakeSteps();
  a->atUpdate = [](Probe& p) {
    // The hook clears itself first; otherwise every later frame would start another routine.
    p.atUpdate = nullptr;
    p.StartRoutine(TwoFrames(p));
  };
  runtime.Frame(kDt);
  // "A:begin" comes right after A's own update and before A2's, because the routine starts within
  // that call. Later parts come after all updates and before the first late update.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A:begin", "A2:update", "Child:update",
                                       "B:update", "A:late", "A2:late", "Child:late", "B:late"));
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A2:update", "Child:update", "B:update", "A:one",
                                       "A:late", "A2:late", "Child:late", "B:late"));
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A2:update", "Child:update", "B:update", "A:two",
                                       "A:late", "A2:late", "Child:late", "B:late"));
  EXPECT_EQ(runtime.scheduler().PendingCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsCountsGameTimeAndHoldsWhileTheScaleIsZero) {
  BuildAB();
  runtime.Frame(0.25f);  // game time 0.25
  TakeSteps();
  a->StartRoutine(Seconds(*a, 0.5, "waited"));  // due at 0.75
  struct Step {
    float scale;
    bool resumed;
  };
  // Game time after each row is 0.5, 0.5, 0.5, 0.75 and 1.0. The wait ends on the fourth, and the
  // fifth shows that it does not end twice. Quarters are exact in binary, so rounding cannot move
  // the due moment.
  const Step steps[] = {{1, false}, {0, false}, {0, false}, {1, true}, {1, false}};
  int frame = 1;
  for (const auto& s : steps) {
    runtime.SetTimeScale(s.scale);
    runtime.Frame(0.25f);
    const auto taken = TakeSteps();
    const bool resumed = std::find(taken.begin(), taken.end(), "A:waited") != taken.end();
    EXPECT_EQ(resumed, s.resumed) << "frame " << ++frame << " at game time " << runtime.time().time;
  }
}

TEST_F(RoutineTest, AWaitOfZeroSecondsResumesAtTheNextRoutineStep) {
  BuildAB();
  runtime.Frame(kDt);
  TakeSteps();
  // Three starting points for the same zero wait: between frames, in an update and in a late
  // update. The first two still catch the routine step of the coming frame. The third starts after
  // that step has passed and has to wait for the next one.
  a->StartRoutine(Seconds(*a, 0.0, "between frames"));
  a->atUpdate = [](Probe& p) {
    p.atUpdate = nullptr;
    p.StartRoutine(Seconds(p, 0.0, "in update"));
  };
  a->atLate = [](Probe& p) {
    p.atLate = nullptr;
    p.StartRoutine(Seconds(p, 0.0, "in late"));
  };
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(),
              ElementsAre("A:update", "A2:update", "Child:update", "B:update", "A:between frames",
                          "A:in update", "A:late", "A2:late", "Child:late", "B:late"));
  runtime.SetTimeScale(0.0f);  // a zero wait needs no game time to pass
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A2:update", "Child:update", "B:update",
                                       "A:in late", "A:late", "A2:late", "Child:late", "B:late"));
}

TEST_F(RoutineTest, RoutinesAndDeferredCallsRunInTheOrderTheyBecameDue) {
  BuildAB();
  runtime.Frame(0.25f);
  TakeSteps();
  a->atUpdate = [](Probe& p) {  // at game time 0.5
    p.atUpdate = nullptr;
    // Due times from 0.5 are 0.75 here, 0.6 for both pings and 0.7 for the last routine. All are
    // run in the step at 0.75, ordered by due time rather than by when they were started.
    p.StartRoutine(Seconds(p, 0.25, "due 0.75"));
    p.Invoke("Ping", 0.1f);
    p.StartRoutine(Seconds(p, 0.2, "due 0.7"));
  };
  b->atUpdate = [](Probe& p) {
    p.atUpdate = nullptr;
    p.Invoke("Ping", 0.1f);  // the same moment as A's: scheduled later, runs later
  };
  runtime.Frame(0.25f);
  TakeSteps();
  runtime.Frame(0.25f);  // game time 0.75: all four are due
  EXPECT_THAT(TakeSteps(),
              ElementsAre("A:update", "A2:update", "Child:update", "B:update", "A:ping", "B:ping",
                          "A:due 0.7", "A:due 0.75", "A:late", "A2:late", "Child:late", "B:late"));
}

TEST_F(RoutineTest, HidingOrRemovingTheOwnerStopsItsRoutinesForGood) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, Probe&)> act;
    // Counted for one routine. Disabling the component leaves it at 3, so only hiding, stopping or
    // removing ends a routine.
    int ticksInNextThreeFrames;
  };
  const Case cases[] = {
      {"nothing", [](Runtime&, Probe&) {}, 3},
      {"object hidden", [](Runtime&, Probe& p) { p.object().SetActive(false); }, 0},
      {"object hidden and shown again",
       [](Runtime&, Probe& p) {
         // Hiding drops the routines at once, so showing the object again in the same breath
         // brings none of them back.
         p.object().SetActive(false);
         p.object().SetActive(true);
       },
       0},
      {"parent hidden", [](Runtime&, Probe& p) { p.object().parent()->SetActive(false); }, 0},
      {"component disabled", [](Runtime&, Probe& p) { p.SetEnabled(false); }, 3},
      {"StopAllRoutines", [](Runtime&, Probe& p) { p.StopAllRoutines(); }, 0},
      // Removal takes effect at the end of the next frame, after its routine step.
      {"object removed", [](Runtime& r, Probe& p) { r.Destroy(p.object()); }, 1},
      {"parent removed", [](Runtime& r, Probe& p) { r.Destroy(*p.object().parent()); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows hide or remove objects, so each gets a runtime of its own.
    Runtime fresh{FixtureConfig()};
    Build(fresh, R"({"objects": [{"name": "Parent", "children": [
      {"name": "Owner", "components": [{"type": "Probe"}, {"type": "Probe", "label": "Other"}]}]}]})");
    Probe& owner = ProbeOn(fresh, "Parent/Owner");
    // The second probe on the same object, labelled Other; it shows whether stopping one
    // component's routines spares its neighbour.
    Probe& other = *owner.object().GetComponents<Probe>()[1];
    fresh.Frame(kDt);
    owner.StartRoutine(EveryFrame(owner));
    owner.StartRoutine(EveryFrame(owner));
    other.StartRoutine(EveryFrame(other));
    // Lets the routines pass their first wait, so the count below starts with all of them already
    // running.
    fresh.Frame(kDt);
    TakeSteps();
    c.act(fresh, owner);
    Frames(fresh, 3, kDt);
    const auto steps = TakeSteps();
    // The owner has two routines, hence twice the count: 6 when nothing stops them, 2 when removal
    // leaves them one more step.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "Owner:tick"), 2 * c.ticksInNextThreeFrames);
    // Compared as a string_view, since == on two char pointers would compare addresses.
    if (std::string_view(c.what) == "StopAllRoutines") {  // only that component's routines
      EXPECT_EQ(std::count(steps.begin(), steps.end(), "Other:tick"), 3);
    }
  }
}

TEST_F(RoutineTest, WaitForLoadResumesOnceTheSceneIsActive) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  Object& keeper = runtime.CreateObject("Keeper");
  Probe& k = *keeper.AddComponent<Probe>();
  // Without this the keeper would go away with First, and its routine with it, before the load
  // could be noticed.
  runtime.DontDestroyOnLoad(keeper);
  runtime.Frame(kDt);
  TakeSteps();
  auto load = runtime.LoadSceneAsync("Second");
  ASSERT_NE(load, nullptr);
  k.StartRoutine(AwaitLoad(k, load));
  runtime.Frame(kDt);  // prepared and activated at the end of this frame
  EXPECT_EQ(runtime.activeScene().name(), "Second");
  auto steps = TakeSteps();
  // The scene became active after this frame's routine step, so the waiting routine can only
  // notice it in the next frame.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Keeper:loaded Second"), 0);
  runtime.Frame(kDt);
  steps = TakeSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "Keeper:loaded Second"), 1);
}

TEST_F(RoutineTest, ARoutineOfAHiddenObjectDoesNotStart) {
  Build(runtime, R"({"objects": [{"name": "H", "active": false,
    "components": [{"type": "Probe"}]}]})");
  Probe& h = ProbeOn(runtime, "H");
  h.StartRoutine(TwoFrames(h));
  // Not even "begin" is noted: the routine is refused before its first part runs.
  EXPECT_THAT(TakeSteps(), IsEmpty());
  EXPECT_EQ(runtime.scheduler().PendingCount(), 0u);
  EXPECT_TRUE(log.Contains("A routine of Probe on 'H' cannot start: its object is hidden"));
}

TEST_F(RoutineTest, AFaultInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  BuildAB();
  a->StartRoutine(Faulty(*a));
  b->StartRoutine(TwoFrames(*b));
  // A's routine fails in the first frame and B's finishes in the second; the third shows that
  // nothing is left over.
  Frames(runtime, 3, kDt);
  const auto steps = TakeSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "A:not reached"), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "B:two"), 1);
  EXPECT_TRUE(log.Contains("Probe on 'A', routine: empty object reference"));
  EXPECT_EQ(runtime.scheduler().PendingCount(), 0u);
}

}  // namespace
}  // namespace engine::coretest
