// Order of the lifecycle steps: create, enable, start, per-frame, late, disable, destroy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Probe components log each step they receive as "name:step", and the tests compare whole
// sequences, so a step that is missing, extra or out of order fails. Each test builds a scene,
// runs frames or changes visibility, and takes the steps logged since the last look. Hooks such as
// atUpdate make changes in the middle of a frame, where the order is hardest to keep. Steps from
// setup must be taken and dropped first, or they would show up in the next comparison.
class LifecycleTest : public CoreTest {
 protected:
  // Finds hidden objects too. The path must exist in the scene, because the result is
  // dereferenced; EXPECT is used since ASSERT cannot appear in a function that returns a value.
  Object& Named(std::string_view path) {
    Object* object = runtime.FindIncludingHidden(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  Runtime runtime{FixtureConfig()};
};

TEST_F(LifecycleTest, SceneLoadCreatesInSceneOrderAndStartsBeforeTheFirstUpdate) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe", "label": "A2"}],
     "children": [{"name": "B", "components": [{"type": "Probe"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe", "count": 5}]},
    {"name": "C", "components": [{"type": "Probe"}]}]})");
  // Create and enable come as a pair for each component, not as two passes over the scene. Parents
  // come before their children, and a Probe without a label logs under its object's name.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:create", "A:enable", "A2:create", "A2:enable", "B:create",
                                       "B:enable", "C:create", "C:enable"));
  runtime.Frame(kDt);
  // From here on each step is a full pass: all the starts, then all the updates, then all the late
  // updates.
  EXPECT_THAT(TakeSteps(),
              ElementsAre("A:start", "A2:start", "B:start", "C:start", "A:update", "A2:update",
                          "B:update", "C:update", "A:late", "A2:late", "B:late", "C:late"));
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "A2:update", "B:update", "C:update", "A:late",
                                       "A2:late", "B:late", "C:late"));

  // Never shown: never created, yet its fields hold the scene's values for others to use.
  Probe& hidden = ProbeOn(runtime, "Hidden");
  EXPECT_FALSE(hidden.created());
  EXPECT_EQ(hidden.count, 5);
  hidden.count = 6;
  EXPECT_EQ(hidden.count, 6);
}

TEST_F(LifecycleTest, SceneValuesAreSetBeforeTheCreateStep) {
  Build(runtime, R"({"objects": [{"name": "A", "position": [1, 2, 3],
    "components": [{"type": "Probe", "count": 7}]}]})");
  // The Probe noted these values while its create step ran, so they show what that step could
  // already read.
  EXPECT_EQ(ProbeOn(runtime, "A").countAtCreate, 7);
  EXPECT_EQ(ProbeOn(runtime, "A").positionAtCreate, glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, WhatAppearsDuringAFrameStartsNextFrameInSceneOrder) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
    {"name": "C", "components": [{"type": "Probe"}]}]})");
  TakeSteps();
  bool once = false;
  ProbeOn(runtime, "A").atUpdate = [&](Probe&) {
    // The hook runs at each update of A, but its changes must be made once; exchange returns false
    // the first time and true afterwards.
    if (std::exchange(once, true)) return;
    runtime.CreateObject("X").AddComponent<Probe>();
    // The create step runs inside Instantiate, before the new name is set, so the copy logs
    // "C:create" now and "Copy:start" in the next frame.
    runtime.Instantiate(Named("C")).SetName("Copy");
    Named("Hidden").SetActive(true);
  };
  runtime.Frame(kDt);
  // The three newcomers are created and enabled on the spot but get no start, update or late
  // update in this frame.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:start", "C:start", "A:update", "X:create", "X:enable",
                                       "C:create", "C:enable", "Hidden:create", "Hidden:enable",
                                       "C:update", "A:late", "C:late"));
  runtime.Frame(kDt);
  // Starts follow scene order (Hidden sits before X), not the order things appeared in.
  EXPECT_THAT(TakeSteps(), ElementsAre("Hidden:start", "X:start", "Copy:start", "A:update",
                                       "Hidden:update", "C:update", "X:update", "Copy:update",
                                       "A:late", "Hidden:late", "C:late", "X:late", "Copy:late"));
}

TEST_F(LifecycleTest, HidingAParentDisablesItsShownChildrenAndShowingEnablesThem) {
  Build(runtime, R"({"objects": [{"name": "P", "components": [{"type": "Probe"}], "children": [
    {"name": "C1", "components": [{"type": "Probe"}],
     "children": [{"name": "G", "components": [{"type": "Probe"}]}]},
    {"name": "C2", "active": false, "components": [{"type": "Probe"}]}]}]})");
  runtime.Frame(kDt);
  TakeSteps();
  Object& p = Named("P");
  Object& c1 = Named("P/C1");
  Object& g = Named("P/C1/G");

  p.SetActive(false);
  // The whole visible branch is disabled from the parent down. C2 was hidden already and logs
  // nothing.
  EXPECT_THAT(TakeSteps(), ElementsAre("P:disable", "C1:disable", "G:disable"));
  // activeSelf is the object's own flag, which hiding a parent leaves alone; activeInHierarchy
  // also takes the parents into account.
  EXPECT_TRUE(g.activeSelf());
  EXPECT_FALSE(g.activeInHierarchy());
  EXPECT_FALSE(ProbeOn(runtime, "P/C1/G").isActiveAndEnabled());
  p.SetActive(false);   // already hidden
  c1.SetActive(false);  // inside a hidden parent: nothing changes in the scene
  EXPECT_THAT(TakeSteps(), IsEmpty());

  p.SetActive(true);
  // C1's own flag was turned off while P was hidden, so showing P brings back neither C1 nor G.
  EXPECT_THAT(TakeSteps(), ElementsAre("P:enable"));
  c1.SetActive(true);
  // G returns with C1, and neither is created a second time.
  EXPECT_THAT(TakeSteps(), ElementsAre("C1:enable", "G:enable"));
  Named("P/C2").SetActive(true);
  // C2 has not been shown before, so it is created first.
  EXPECT_THAT(TakeSteps(), ElementsAre("C2:create", "C2:enable"));
  runtime.Frame(kDt);
  // The others started in the first frame, so C2 alone starts. It was shown between frames and
  // gets its update in the same frame.
  EXPECT_THAT(TakeSteps(), ElementsAre("C2:start", "P:update", "C1:update", "G:update", "C2:update",
                                       "P:late", "C1:late", "G:late", "C2:late"));
}

TEST_F(LifecycleTest, ShowingDuringAFrameGivesTheFirstUpdateNextFrame) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  runtime.Frame(kDt);
  TakeSteps();
  // Each update of A flips B, which stands later in the scene and so has not had its turn yet.
  ProbeOn(runtime, "A").atUpdate = [&](Probe&) {
    Object& b = Named("B");
    b.SetActive(!b.activeSelf());
  };
  runtime.Frame(kDt);  // A hides B before B's turn
  // B loses its late update as well as its update, since it stays hidden for the rest of the
  // frame.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:disable", "A:late"));
  runtime.Frame(kDt);  // A shows B again: no second start, no update this frame
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:enable", "A:late"));
  // Without the hook B stays shown, and the next frame gives it its full set of steps.
  ProbeOn(runtime, "A").atUpdate = nullptr;
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "B:update", "A:late", "B:late"));
}

TEST_F(LifecycleTest, RemovalTakesEffectAtTheEndOfTheFrame) {
  Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}]},
    {"name": "P", "components": [{"type": "Probe"}],
     "children": [{"name": "K", "components": [{"type": "Probe"}]}]},
    {"name": "Shown", "components": [{"type": "Probe"}]},
    {"name": "Never", "active": false, "components": [{"type": "Probe"}]},
    {"name": "Z", "components": [{"type": "Probe"}]}]})");
  runtime.Frame(kDt);
  // Shown has been created and is then hidden, while Never has not been created at all; the two
  // differ in what their removal logs.
  Named("Shown").SetActive(false);
  TakeSteps();
  // These references are taken while the objects live, to show later that they become empty when
  // their targets go.
  const ObjectRef toP = &Named("P");
  const ObjectRef toK = &Named("P/K");
  const Ref<Probe> toKProbe = &ProbeOn(runtime, "P/K");
  bool removed = false;
  ProbeOn(runtime, "A").atUpdate = [&](Probe&) {
    // The guard matters in the later frame, when toP is empty and must not be dereferenced again.
    if (std::exchange(removed, true)) return;
    runtime.Destroy(*toP);
    runtime.Destroy(*toP);  // a second request changes nothing
    runtime.Destroy(Named("Shown"));
    runtime.Destroy(Named("Never"));
    // The object is marked at once, although it still gets its remaining steps in this frame.
    EXPECT_TRUE(toP->destroyed());
  };
  runtime.Frame(kDt);
  // P and K finish the frame, then both are disabled before either is destroyed. Shown is already
  // disabled and is just destroyed; Never was not created, so it logs nothing.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "P:update", "K:update", "Z:update", "A:late",
                                       "P:late", "K:late", "Z:late", "P:disable", "K:disable",
                                       "P:destroy", "K:destroy", "Shown:destroy"));
  EXPECT_FALSE(toP);
  // K was not named in any request; it went together with its parent P.
  EXPECT_FALSE(toK);
  EXPECT_FALSE(toKProbe);
  EXPECT_EQ(runtime.Find("P"), nullptr);
  EXPECT_EQ(runtime.FindIncludingHidden("P/K"), nullptr);
  EXPECT_EQ(runtime.FindIncludingHidden("Never"), nullptr);
  // The Probes on A and Z are left.
  EXPECT_EQ(runtime.FindComponents<Probe>().size(), 2u);
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "Z:update", "A:late", "Z:late"));
}

TEST_F(LifecycleTest, ComponentsAddedAtRunTimeFollowTheirObject) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
    {"name": "N", "components": [{"type": "Inert"}]}, {"name": "H", "active": false}]})");
  runtime.Frame(kDt);
  TakeSteps();
  ProbeOn(runtime, "A").atUpdate = [&](Probe& a) {
    a.atUpdate = nullptr;
    Named("N").AddComponent<Probe>();
    Named("H").AddComponent<Probe>();  // hidden: waits until shown
  };
  runtime.Frame(kDt);
  // AddComponent creates and enables the new Probe on N within the call, but its first start and
  // update wait. The one on the hidden H logs nothing yet.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:update", "N:create", "N:enable", "A:late"));
  runtime.Frame(kDt);
  // N's start comes ahead of A's update, although A stands first in the scene.
  EXPECT_THAT(TakeSteps(), ElementsAre("N:start", "A:update", "N:update", "A:late", "N:late"));
  Named("H").SetActive(true);
  // Showing H creates the Probe that was added to it while it was hidden.
  EXPECT_THAT(TakeSteps(), ElementsAre("H:create", "H:enable"));
  runtime.Frame(kDt);
  EXPECT_THAT(TakeSteps(), ElementsAre("H:start", "A:update", "N:update", "H:update", "A:late",
                                       "N:late", "H:late"));
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButStartsOnlyOnceEnabled) {
  Build(runtime, R"({"objects": [
    {"name": "Off", "components": [{"type": "Probe", "enabled": false}]},
    {"name": "Early", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  // Create depends on the object being shown, enable also on the component's own switch, so Off
  // gets the first without the second.
  EXPECT_THAT(TakeSteps(),
              ElementsAre("Off:create", "Early:create", "Early:enable", "B:create", "B:enable"));
  Probe& off = ProbeOn(runtime, "Off");
  Probe& early = ProbeOn(runtime, "Early");
  EXPECT_FALSE(off.enabled());
  EXPECT_FALSE(off.isActiveAndEnabled());
  early.SetEnabled(false);  // before its first frame: its start waits
  EXPECT_THAT(TakeSteps(), ElementsAre("Early:disable"));
  Frames(runtime, 2, kDt);
  // Over two frames neither Off nor Early starts, and B starts just once.
  EXPECT_THAT(TakeSteps(), ElementsAre("B:start", "B:update", "B:late", "B:update", "B:late"));

  ProbeOn(runtime, "B").atUpdate = [&](Probe& b) {
    b.atUpdate = nullptr;
    off.SetEnabled(true);
    early.SetEnabled(true);
  };
  runtime.Frame(kDt);
  // Both are switched on in the middle of a frame, so they wait for the next one, Early with its
  // start still outstanding.
  EXPECT_THAT(TakeSteps(), ElementsAre("B:update", "Off:enable", "Early:enable", "B:late"));
  runtime.Frame(kDt);
  // The late starts follow scene order and come before any update, as for new components.
  EXPECT_THAT(TakeSteps(), ElementsAre("Off:start", "Early:start", "Off:update", "Early:update",
                                       "B:update", "Off:late", "Early:late", "B:late"));
  off.SetEnabled(false);
  // Disabling again changes nothing, so a single disable step is logged.
  off.SetEnabled(false);
  EXPECT_THAT(TakeSteps(), ElementsAre("Off:disable"));
  runtime.Frame(kDt);
  off.SetEnabled(true);
  runtime.Frame(kDt);
  // The list covers two frames with the enable between them. Off started earlier, so it goes
  // straight back to updates without a second start.
  EXPECT_THAT(TakeSteps(), ElementsAre("Early:update", "B:update", "Early:late", "B:late",
                                       "Off:enable", "Off:update", "Early:update", "B:update",
                                       "Off:late", "Early:late", "B:late"));
}

TEST_F(LifecycleTest, FocusChangesReachActiveListenersBeforeAnyOtherStep) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
    {"name": "H", "active": false, "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  TakeSteps();
  ScriptedInput input;
  runtime.SetInputSource(&input);
  // Each entry is one focus change, with true for lost. Two losses in a row give a single pause
  // step.
  input.Next([](InputState&, std::vector<bool>& focus) { focus = {true, true}; });
  runtime.Frame(kDt);
  EXPECT_FALSE(runtime.hasFocus());
  // The pause reaches the components even before their first start. H is hidden and hears nothing.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:pause", "B:pause", "A:start", "B:start", "A:update",
                                       "B:update", "A:late", "B:late"));
  input.Next([](InputState&, std::vector<bool>& focus) { focus = {false}; });
  runtime.Frame(kDt);
  EXPECT_TRUE(runtime.hasFocus());
  EXPECT_THAT(TakeSteps(),
              ElementsAre("A:resume", "B:resume", "A:update", "B:update", "A:late", "B:late"));
  // The input source is a local of this test and ends before the fixture's runtime does, so the
  // runtime must let go of it here.
  runtime.SetInputSource(nullptr);
}

TEST_F(LifecycleTest, AFaultInAStepIsLoggedWithItsComponentAndTheFrameGoesOn) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  TakeSteps();
  // Fail raises a fault inside the update step, to show that the runtime contains it.
  ProbeOn(runtime, "A").atUpdate = [](Probe& a) { a.Fail(); };
  runtime.Frame(kDt);
  // A still gets its late update, and B is not affected.
  EXPECT_THAT(TakeSteps(),
              ElementsAre("A:start", "B:start", "A:update", "B:update", "A:late", "B:late"));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].channel, LogChannel::Engine);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  // The message names the component type, the object and the step, and then the reason.
  EXPECT_EQ(log.entries()[0].text, "Probe on 'A', update: empty object reference");
}

TEST_F(LifecycleTest, ShutdownDisablesAndDestroysEverythingOnce) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
    {"name": "Keep", "components": [{"type": "Probe"}]},
    {"name": "H", "active": false, "components": [{"type": "Probe"}]}]})");
  // Keep is taken out of the scene's own objects, so shutdown has two groups to deal with.
  runtime.DontDestroyOnLoad(Named("Keep"));
  runtime.Frame(kDt);
  TakeSteps();
  runtime.Shutdown();
  // The scene's objects are disabled and destroyed before the kept ones are touched. H was not
  // created and logs nothing.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:disable", "A:destroy", "Keep:disable", "Keep:destroy"));
  // A second call finds nothing left, so no component is destroyed twice.
  runtime.Shutdown();
  EXPECT_THAT(TakeSteps(), IsEmpty());
  EXPECT_EQ(runtime.FindIncludingHidden("A"), nullptr);
}

TEST_F(LifecycleTest, ShutdownVisitsTheRootsItBeganWithThoughAStepChangesThem) {
  Build(runtime, R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]},
    {"name": "C", "components": [{"type": "Probe"}]}]})");
  runtime.Frame(kDt);
  // Both calls change the lists of roots while shutdown is going through them: C moves to the kept
  // objects and a new root appears.
  ProbeOn(runtime, "A").atDisable = [&](Probe&) {
    runtime.DontDestroyOnLoad(Named("C"));
    runtime.CreateObject("Late").AddComponent<Probe>();
  };
  TakeSteps();
  runtime.Shutdown();
  // C is still handled once, in its old place after B. Late is created and enabled but gets no
  // disable or destroy step.
  EXPECT_THAT(TakeSteps(), ElementsAre("A:disable", "Late:create", "Late:enable", "B:disable",
                                       "C:disable", "A:destroy", "B:destroy", "C:destroy"));
  EXPECT_EQ(runtime.FindIncludingHidden("C"), nullptr);
  // Late was not among the roots visited, yet it is gone from the runtime afterwards.
  EXPECT_EQ(runtime.FindIncludingHidden("Late"), nullptr);
}

}  // namespace
}  // namespace engine::coretest
