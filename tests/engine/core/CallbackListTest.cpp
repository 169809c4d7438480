// Callback lists: scene-wired calls with and without arguments, in order, never fatal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a runtime to the shared fixture. As a member of the derived class it is made after the
// base's log and destroyed before it, so the log outlives it.
class CallbackListTest : public CoreTest {
 protected:
  // Keeps the texts of error entries in the order they were logged and leaves other levels out, so
  // the tests can compare the exact list of errors.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& e : log.entries())
      if (e.level == LogLevel::Error) errors.push_back(e.text);
    return errors;
  }
  Runtime runtime{FixtureConfig()};
};

TEST_F(CallbackListTest, InvokesEachEntryInOrderWithItsArgument) {
  // Button comes first in the scene yet refers to objects defined after it, so its references also
  // cover pointing forward.
  Build(runtime, R"({"objects": [
    {"id": "button", "name": "Button", "components": [{"type": "Probe", "onPoke": [
      {"target": {"ref": "hero"}, "component": "Probe", "method": "Ping"},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "SetCount", "argument": 4},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "SetSpeed", "argument": 2.5},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "SetFlag", "argument": true},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "SetLabel", "argument": "hi"},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "Aim",
       "argument": {"ref": "panel"}},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "Aim", "argument": null},
      {"target": {"ref": "panel"}, "component": "Object", "method": "SetActive",
       "argument": false},
      {"target": {"ref": "hidden"}, "component": "Object", "method": "SetActive",
       "argument": true},
      {"target": {"ref": "hero"}, "component": "Probe", "method": "Ping"}]}]},
    {"id": "hero", "name": "Hero", "components": [{"type": "Probe"}]},
    {"id": "panel", "name": "Panel", "components": [{"type": "Probe"}]},
    {"id": "hidden", "name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]})");
  // Throws away the steps recorded while the scene was built, so the next call returns only what
  // the poke causes.
  TakeSteps();
  ProbeOn(runtime, "Button").Poke();
  // Calls take effect at once, inside Poke: Hidden started inactive, so activating it runs its
  // create and enable steps before the last ping. A null argument reaches Aim as no object, which
  // is recorded as "none".
  EXPECT_THAT(TakeSteps(),
              ElementsAre("Hero:ping", "Hero:count=4", "Hero:speed=2.500000", "Hero:flag=true",
                          "Hero:label=hi", "Hero:aim=Panel", "Hero:aim=none", "Panel:disable",
                          "Hidden:create", "Hidden:enable", "Hero:ping"));
  // Panel is inactive by now, so it is looked up among the hidden objects too, while Hidden can be
  // found the ordinary way.
  EXPECT_FALSE(runtime.FindIncludingHidden("Panel")->activeSelf());
  EXPECT_TRUE(runtime.Find("Hidden")->activeSelf());
  EXPECT_THAT(Errors(), IsEmpty());
}

// Poking A runs its list, which pokes B. B's first entry pokes A again while A's list is still
// running, so that call is skipped, and B then goes on to its ping.
TEST_F(CallbackListTest, AListWhoseCallsLeadBackToItRunsOnce) {
  // A button poking itself, and two poking each other: the call made again is skipped with
  // one line, the rest of each list still runs, and later pokes run the lists again.
  Build(runtime, R"({"objects": [
    {"id": "self", "name": "Self", "components": [{"type": "Probe", "onPoke": [
      {"target": {"ref": "self"}, "component": "Probe", "method": "Poke"},
      {"target": {"ref": "self"}, "component": "Probe", "method": "Ping"}]}]},
    {"id": "a", "name": "A", "components": [{"type": "Probe", "onPoke": [
      {"target": {"ref": "b"}, "component": "Probe", "method": "Poke"}]}]},
    {"id": "b", "name": "B", "components": [{"type": "Probe", "onPoke": [
      {"target": {"ref": "a"}, "component": "Probe", "method": "Poke"},
      {"target": {"ref": "b"}, "component": "Probe", "method": "Ping"}]}]}]})");
  TakeSteps();
  // The second round shows that the mark of a running list is taken off when it ends; otherwise
  // the lists would stay silent from then on.
  for (int round = 0; round < 2; ++round) {
    // Without this the second round would also see the errors of the first.
    log.Clear();
    ProbeOn(runtime, "Self").Poke();
    ProbeOn(runtime, "A").Poke();
    EXPECT_THAT(TakeSteps(), ElementsAre("Self:ping", "B:ping"));
    // The message names the list by its first call and adds "..." when more follow. In the second
    // case it is A's list of one call that is reported, not B's list of two.
    EXPECT_THAT(Errors(),
                ElementsAre("callback list (Probe.Poke, ...): its calls lead back to it; the "
                            "repeated call is skipped",
                            "callback list (Probe.Poke): its calls lead back to it; the repeated "
                            "call is skipped"));
  }
}

// Add accepts each of these entries without complaint; the faults are reported when the list runs,
// in list order, and each costs only its own entry.
TEST_F(CallbackListTest, ABrokenEntryIsReportedAndTheRestStillRun) {
  Build(runtime, R"({"objects": [{"name": "Button", "components": [{"type": "Probe"}]},
    {"name": "Hero", "components": [{"type": "Probe"}]},
    {"name": "Gone", "components": [{"type": "Probe"}]},
    {"name": "Bare", "components": [{"type": "Inert"}]}]})");
  Object& hero = *runtime.Find("Hero");
  Object& gone = *runtime.Find("Gone");
  CallbackList& list = ProbeOn(runtime, "Button").onPoke;
  // Gone still exists when the entry is added and is destroyed before the poke, so the list has to
  // notice that its target went in the meantime.
  list.Add(gone, "Probe", "Ping");
  list.Add(hero, "Object", "Destroy");
  // A string where a bool is expected is refused before the call, so Hero is still active at the
  // end.
  list.Add(hero, "Object", "SetActive", "yes");
  list.Add(*runtime.Find("Bare"), "Probe", "Ping");
  list.Add(hero, "Probe", "Jump");
  list.Add(hero, "Nothing", "Ping");
  list.Add(hero, "Probe", "SetCount", "many");
  // This method exists and is called, but fails while running. Its error names the component and
  // object instead of the callback.
  list.Add(hero, "Probe", "Fail");
  // Comes last on purpose: its ping is the proof that the failures before it did not stop the
  // list.
  list.Add(hero, "Probe", "Ping");
  runtime.Destroy(gone);
  // Runs a frame after Destroy so that the object is really gone by the time of the poke.
  runtime.Frame(kDt);
  TakeSteps();
  ProbeOn(runtime, "Button").Poke();
  EXPECT_THAT(TakeSteps(), ElementsAre("Hero:ping"));
  EXPECT_THAT(Errors(), ElementsAre("callback Probe.Ping: its target is gone",
                                    "callback: Object has no method Destroy",
                                    "callback Object.SetActive: argument: expected true or false",
                                    "callback Probe.Ping: 'Bare' has no Probe",
                                    "callback: Probe has no method Jump",
                                    "callback Nothing.Ping: 'Hero' has no Nothing",
                                    "callback Probe.SetCount: argument: expected a whole number",
                                    "Probe on 'Hero', Fail: empty object reference"));
  EXPECT_TRUE(hero.activeSelf());
}

}  // namespace
}  // namespace engine::coretest
