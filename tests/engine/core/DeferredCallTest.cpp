// Deferred calls: a described method run by name after some seconds of game time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets up a running scene with one Probe on each of two objects. Tests ask for calls, run frames
// and compare the noted steps.
class DeferredCallTest : public CoreTest {
 protected:
  /// The steps of the next frame other than the per-frame ones.
  std::vector<std::string> CallsInNextFrame(float dt = 0.25f) {
    runtime.Frame(dt);
    std::vector<std::string> calls;
    for (auto& s : TakeSteps())
      if (!s.ends_with(":update") && !s.ends_with(":late")) calls.push_back(s);
    return calls;
  }
  Runtime runtime{FixtureConfig()};
  // Members are initialised in the order they are declared, so this must stay after runtime and
  // before a and b, which look up objects of the built scene.
  bool built = [this] {
    Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "Probe"}]}]})");
    // The first frame uses up the create, enable and start steps, so tests begin with an empty
    // list.
    runtime.Frame(0.25f);  // game time 0.25
    TakeSteps();
    return true;
  }();
  Probe& a = *runtime.Find("A")->GetComponent<Probe>();
  Probe& b = *runtime.Find("B")->GetComponent<Probe>();
};

TEST_F(DeferredCallTest, RunsTheMethodAfterItsGameSecondsBetweenUpdateAndLateSteps) {
  a.Invoke("Ping", 0.5f);  // due at 0.75
  EXPECT_TRUE(a.IsInvoking("Ping"));
  EXPECT_FALSE(a.IsInvoking("Poke"));
  EXPECT_FALSE(b.IsInvoking("Ping"));
  runtime.Frame(0.25f);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:update", "A:late", "B:late"));
  // Game time reaches 0.75 here, so the call comes due.
  runtime.Frame(0.25f);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:update", "A:ping", "A:late", "B:late"));
  EXPECT_FALSE(a.IsInvoking("Ping"));
  EXPECT_THAT(CallsInNextFrame(), IsEmpty());
}

TEST_F(DeferredCallTest, SeveralCallsOfOneNameAreIndependent) {
  a.Invoke("Ping", 0.5f);
  a.Invoke("Ping", 0.25f);
  a.Invoke("Ping", 0.25f);
  // The two calls due at 0.5 both run, showing that equal requests are not merged; the one asked
  // for first is due at 0.75 and waits.
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping", "A:ping"));
  EXPECT_TRUE(a.IsInvoking("Ping"));
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping"));
  EXPECT_FALSE(a.IsInvoking("Ping"));
}

TEST_F(DeferredCallTest, CancelInvokeDropsEveryPendingCallOfThatComponentOnly) {
  a.Invoke("Ping", 0.25f);
  a.Invoke("Poke", 0.5f);
  b.Invoke("Ping", 0.25f);
  a.CancelInvoke();
  EXPECT_FALSE(a.IsInvoking("Ping"));
  EXPECT_FALSE(a.IsInvoking("Poke"));
  EXPECT_TRUE(b.IsInvoking("Ping"));
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("B:ping"));
  EXPECT_THAT(CallsInNextFrame(), IsEmpty());
}

TEST_F(DeferredCallTest, CancelInvokeByNameDropsOnlyThatMethodsCallsStillToCome) {
  a.Invoke("Ping", 0.25f);
  a.Invoke("Poke", 0.25f);
  b.Invoke("Ping", 0.25f);
  a.CancelInvoke("Ping");
  EXPECT_FALSE(a.IsInvoking("Ping"));
  EXPECT_TRUE(a.IsInvoking("Poke"));
  a.Invoke("Ping", 0.25f);  // one asked for afterwards still comes
  // Calls due together run in the order they were asked for. The cancelled request lost its place,
  // so the new one comes after B's.
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("B:ping", "A:ping"));
  // Poke left no step because its callback list is empty, so IsInvoking is what shows that it ran.
  EXPECT_FALSE(a.IsInvoking("Poke"));  // it came due in that frame too
}

TEST_F(DeferredCallTest, TimeScaleZeroHoldsThemBack) {
  a.Invoke("Ping", 0.25f);
  runtime.SetTimeScale(0.0f);
  EXPECT_THAT(CallsInNextFrame(), IsEmpty());
  EXPECT_THAT(CallsInNextFrame(1.0f), IsEmpty());
  runtime.SetTimeScale(0.5f);
  // Waiting is counted in scaled time, so a second frame of 0.125 is needed.
  EXPECT_THAT(CallsInNextFrame(), IsEmpty());  // 0.125 of 0.25 seconds
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping"));
}

TEST_F(DeferredCallTest, ZeroSecondsRunsAtTheNextRoutineStep) {
  a.atUpdate = [](Probe& p) {
    // The hook removes itself so that only one call is asked for.
    p.atUpdate = nullptr;
    p.Invoke("Ping", 0.0f);
  };
  runtime.Frame(0.25f);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:update", "A:ping", "A:late", "B:late"));
  // By the late step this frame's deferred calls have already run, so even a wait of zero lasts
  // until the next frame.
  a.atLate = [](Probe& p) {
    p.atLate = nullptr;
    p.Invoke("Ping", 0.0f);
  };
  runtime.Frame(0.25f);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:update", "A:late", "B:late"));
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping"));
}

TEST_F(DeferredCallTest, RunsForADisabledComponentOrHiddenObjectButNotARemovedOne) {
  a.SetEnabled(false);
  b.object().SetActive(false);
  // Drops the steps noted by disabling and hiding, which would otherwise appear among the calls.
  TakeSteps();
  a.Invoke("Ping", 0.25f);
  b.Invoke("Ping", 0.25f);
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping", "B:ping"));

  a.Invoke("Ping", 0.5f);
  b.Invoke("Ping", 0.5f);
  runtime.Destroy(b.object());
  // B's call was due a frame later, but its component is destroyed first, so the next frame brings
  // only A's.
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("B:destroy"));
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping"));
}

TEST_F(DeferredCallTest, AnUnknownOrUnfitMethodIsReportedAndTheOthersStillRun) {
  a.Invoke("Pong", 0.25f);
  a.Invoke("SetCount", 0.25f);  // needs an argument
  a.Invoke("Fail", 0.25f);      // throws inside
  a.Invoke("Ping", 0.25f);
  // Invoke accepts an unknown name; the method is looked up when the call comes due.
  EXPECT_TRUE(a.IsInvoking("Pong"));
  EXPECT_THAT(CallsInNextFrame(), ElementsAre("A:ping"));
  std::vector<std::string> errors;
  for (const auto& e : log.entries())
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  // Each bad call gives one error, in the order of the requests, and the exception from Fail does
  // not keep Ping from running.
  EXPECT_THAT(errors, ElementsAre("Deferred call of unknown method 'Pong' on Probe",
                                  "Deferred call of 'SetCount' on Probe needs an argument",
                                  "Probe on 'A', Fail: empty object reference"));
}

}  // namespace
}  // namespace engine::coretest
