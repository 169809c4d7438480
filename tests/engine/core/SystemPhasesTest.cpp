// Each phase of the frame steps only the systems taking part in it, in the runtime's order;
// idle systems leave and come back, from inside a walk too.
#include "engine/core/SystemPhases.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/OverlayList.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Advertising.h"
#include "engine/services/HttpService.h"
#include "engine/services/RemoteServices.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using Visits = std::vector<std::string>;

// Notes its name at each input step in a list shared by several steppers, so the list shows the
// order between them. It holds the list by reference, so the list must outlive it.
class Stepper : public System {
 public:
  Stepper(std::string name, Visits& visits) : name_(std::move(name)), visits_(visits) {}
  void OnInput() override {
    visits_.push_back(name_);
    // Runs after the name is noted, so a system that takes itself out in its own hook still
    // appears in that walk.
    if (atInput) atInput();
  }
  using System::TakePart;
  std::function<void()> atInput;

 private:
  std::string name_;
  Visits& visits_;
};

// Adds a render step to the inherited input step and so belongs to two phases, which lets a test
// leave one and watch the other.
class Drawer : public Stepper {
 public:
  using Stepper::Stepper;
  void OnRender() override { ++renders; }
  int renders = 0;
};

class Quiet : public System {
 public:
  using System::TakePart;
};

// Each phase is one bit, so the steps of a class combine with | into a single mask.
constexpr uint8_t kInput = System::Bit(SystemPhase::Input);
constexpr uint8_t kRender = System::Bit(SystemPhase::Render);

TEST(SystemPhasesTest, AClassTakesPartInThePhasesWhoseStepsItDefines) {
  // These are compile-time checks: a wrong mask stops the build instead of failing a run.
  static_assert(System::StepsOf<Quiet>() == 0);
  static_assert(System::StepsOf<Stepper>() == kInput);
  static_assert(System::StepsOf<Drawer>() == (kInput | kRender));  // a base's step counts
  static_assert(System::StepsOf<AudioSystem>() == System::Bit(SystemPhase::Audio));
  static_assert(System::StepsOf<UiSystem>() == (kInput | kRender));
  static_assert(System::StepsOf<OverlayList>() == 0);
}

TEST(SystemPhasesTest, APhaseStepsItsSystemsInTheOrderTheyWereAdded) {
  Visits visits;
  Stepper a("a", visits), c("c", visits);
  Drawer b("b", visits);
  Quiet quiet;
  SystemPhases phases;
  phases.Add(a, System::StepsOf<Stepper>());
  // The mask is 0, so quiet is added yet joins no phase and does not show up between a and b.
  phases.Add(quiet, System::StepsOf<Quiet>());
  phases.Add(b, System::StepsOf<Drawer>());
  phases.Add(c, System::StepsOf<Stepper>());
  phases.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
  EXPECT_EQ(visits, (Visits{"a", "b", "c"}));
  EXPECT_EQ(phases.InPhase(SystemPhase::Render), (std::vector<System*>{&b}));
  EXPECT_TRUE(phases.InPhase(SystemPhase::Audio).empty());
  EXPECT_FALSE(quiet.takesPart(SystemPhase::Input));
}

TEST(SystemPhasesTest, ASystemThatLeftIsNotSteppedUntilItComesBackToItsPlace) {
  Visits visits;
  Stepper a("a", visits), c("c", visits);
  Drawer b("b", visits);
  Stepper early("early", visits);
  early.TakePart(SystemPhase::Input, false);  // before it is added: kept
  SystemPhases phases;
  // The braces need one common element type, and &b is a Drawer*, hence the cast. The order of
  // this list is the order of the walks checked below.
  for (Stepper* s : {&early, &a, static_cast<Stepper*>(&b), &c})
    phases.Add(*s, s == &b ? System::StepsOf<Drawer>() : System::StepsOf<Stepper>());
  // Clears the visits first, so each result covers one frame only, while b.renders keeps adding up
  // across calls.
  auto run = [&] {
    visits.clear();
    phases.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
    phases.Run(SystemPhase::Render, [](System& s) { s.OnRender(); });
    return visits;
  };
  EXPECT_EQ(run(), (Visits{"a", "b", "c"}));
  b.TakePart(SystemPhase::Input, false);
  EXPECT_EQ(run(), (Visits{"a", "c"}));
  // Two frames have run, one before and one after b left the input phase, and b rendered in both.
  EXPECT_EQ(b.renders, 2);  // its other phase is not left with it
  b.TakePart(SystemPhase::Input, true);
  early.TakePart(SystemPhase::Input, true);
  // The place comes from the order of adding, not of joining: early was added first, so it leads
  // although it joined last.
  EXPECT_EQ(run(), (Visits{"early", "a", "b", "c"}));
  // A phase whose step the class lacks is never joined.
  a.TakePart(SystemPhase::Render, true);
  // Its mask from Add holds only the input bit, so the request to join is ignored.
  EXPECT_FALSE(a.takesPart(SystemPhase::Render));
  phases.Remove(c);
  EXPECT_EQ(run(), (Visits{"early", "a", "b"}));
  // Removal also ends its part in the phase, as seen from the system itself.
  EXPECT_FALSE(c.takesPart(SystemPhase::Input));
}

TEST(SystemPhasesTest, AWalkGoesOnAfterTheSystemItVisitedWhateverJoinsOrLeaves) {
  struct Case {
    const char* what;
    std::vector<bool> startIn;  // a, b, c, d
    int actor;                  // whose step acts
    int target;                 // on whom
    bool join;
    // The walk during which the actor acts; nextFrame is the walk after it, when the change has
    // settled.
    Visits thisFrame;
    Visits nextFrame;
  };
  // What counts is the target's place relative to the actor. When c brings in a, the walk is
  // already past a's place and gives b, c, d; the next one gives a, b, c, d. When b takes out c, c
  // has not been reached yet and is skipped at once.
  const Case cases[] = {
      {"a later one leaves",
       {true, true, true, true},
       1,
       2,
       false,
       {"a", "b", "d"},
       {"a", "b", "d"}},
      {"a later one joins",
       {true, true, false, true},
       0,
       2,
       true,
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"an earlier one joins",
       {false, true, true, true},
       2,
       0,
       true,
       {"b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"an earlier one leaves",
       {true, true, true, true},
       2,
       0,
       false,
       {"a", "b", "c", "d"},
       {"b", "c", "d"}},
      {"the stepping one leaves",
       {true, true, true, true},
       1,
       1,
       false,
       {"a", "b", "c", "d"},
       {"a", "c", "d"}},
      {"the last one leaves itself",
       {true, true, true, true},
       3,
       3,
       false,
       {"a", "b", "c", "d"},
       {"a", "b", "c"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Visits visits;
    // The phases refer to the systems by address, so each lives in its own allocation and stays
    // put while the vector grows.
    std::vector<std::unique_ptr<Stepper>> systems;
    SystemPhases phases;
    for (const char* name : {"a", "b", "c", "d"}) {
      systems.push_back(std::make_unique<Stepper>(name, visits));
      phases.Add(*systems.back(), System::StepsOf<Stepper>());
    }
    // All four are added before any is switched off, so one that starts outside still has its
    // place to come back to.
    for (size_t i = 0; i < systems.size(); ++i)
      systems[i]->TakePart(SystemPhase::Input, k.startIn[i]);
    bool acted = false;
    // Captures by reference, so visits, systems and acted must live through both walks. The flag
    // limits the change to the first walk.
    systems[k.actor]->atInput = [&] {
      if (acted) return;
      acted = true;
      systems[k.target]->TakePart(SystemPhase::Input, k.join);
    };
    phases.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
    EXPECT_EQ(visits, k.thisFrame);
    visits.clear();
    phases.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
    EXPECT_EQ(visits, k.nextFrame);
  }
}

TEST(SystemPhasesTest, ASystemAddedDuringAWalkIsSteppedInThatWalk) {
  Visits visits;
  Stepper a("a", visits), late("late", visits);
  SystemPhases phases;
  phases.Add(a, System::StepsOf<Stepper>());
  a.atInput = [&] {
    // Runs in the middle of a's step and puts late behind a, where the walk has yet to arrive.
    // late takes part in nothing until it is added, so the check keeps it from being added twice.
    if (!late.takesPart(SystemPhase::Input)) phases.Add(late, System::StepsOf<Stepper>());
  };
  phases.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
  EXPECT_EQ(visits, (Visits{"a", "late"}));
}

TEST(SystemPhasesTest, ASystemThatGoesFirstTakesItselfOutOfItsPhases) {
  Visits visits;
  Stepper a("a", visits);
  SystemPhases phases;
  phases.Add(a, System::StepsOf<Stepper>());
  {
    Stepper going("going", visits);
    phases.Add(going, System::StepsOf<Stepper>());
  }
  // going was destroyed at the end of the block above while phases lived on. Had it stayed listed,
  // this walk would call into a dead object.
  phases.Run(SystemPhase::Input, [](System& s) { s.OnInput(); });
  EXPECT_EQ(visits, (Visits{"a"}));
}

TEST(SystemPhasesTest, TheEngineSystemsLeaveWhatTheyHaveNothingToDoInAndComeBackWithWork) {
  Runtime runtime{FixtureConfig()};
  // Gives the systems frames in which to find that they have nothing to do, before their parts are
  // checked.
  Frames(runtime, 2, kDt);
  // Headless, nothing animated, no window, no request, no server, no advertising yet.
  EXPECT_FALSE(runtime.GetSystem<AnimationSystem>().takesPart(SystemPhase::Animate));
  EXPECT_FALSE(runtime.GetSystem<RenderSystem>().takesPart(SystemPhase::Render));
  EXPECT_FALSE(runtime.GetSystem<HttpService>().takesPart(SystemPhase::Input));
  EXPECT_FALSE(runtime.GetSystem<RemoteServices>().takesPart(SystemPhase::Input));
  EXPECT_FALSE(runtime.GetSystem<Advertising>().takesPart(SystemPhase::Input));
  // The mixer keeps its count of frames and the interface follows the pointer; with nothing
  // to draw it does not look for a drawing context.
  EXPECT_TRUE(runtime.GetSystem<AudioSystem>().takesPart(SystemPhase::Audio));
  EXPECT_TRUE(runtime.GetSystem<UiSystem>().takesPart(SystemPhase::Input));
  EXPECT_FALSE(runtime.GetSystem<UiSystem>().takesPart(SystemPhase::Render));

  Advertising::Of(runtime).Initialize();
  // Initialize brings the system back by itself; no frame runs in between.
  EXPECT_TRUE(runtime.GetSystem<Advertising>().takesPart(SystemPhase::Input));
}

}  // namespace
}  // namespace engine::coretest
