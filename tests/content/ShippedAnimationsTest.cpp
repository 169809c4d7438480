// The state machines and clips in the game's content folder: every one loads, and the
// runner's machine moves through its states the way the game drives it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Type = AnimatorController::ParameterType;

// The file stem is the name the library looks things up by, so a machine or clip that does not
// parse comes back null and its path is printed. The log is checked as well, because something can
// load and still leave a message.
TEST(ShippedAnimationsTest, EveryStateMachineAndClipLoads) {
  Runtime runtime;
  LogCapture log;
  auto& library = runtime.GetSystem<AnimationSystem>().library();
  const auto dir = runtime.config().contentDir / "animations";
  int machines = 0, clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // The "clips" folder is an entry here too; it has no extension, so the same test that drops
    // other files skips it.
    if (entry.path().extension() != ".json") continue;
    EXPECT_TRUE(library.Controller(entry.path().stem().string())) << entry.path();
    ++machines;
  }
  // No extension filter here: each entry in "clips" must load as a clip under its stem.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "clips")) {
    EXPECT_TRUE(library.Clip(entry.path().stem().string())) << entry.path();
    ++clips;
  }
  // Floors, not exact counts: new content passes, but an almost empty folder, over which both
  // loops would pass without checking much, does not.
  EXPECT_GE(machines, 6);
  EXPECT_GE(clips, 10);
  // The streamed text is evaluated only when the check fails, so entries()[0] is never read from
  // an empty log.
  EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

// Parameters and states are found by string, so a rename in the content has to be matched here.
// The table is a minimum: a machine may hold more than is listed. States are looked up in the
// first layer only.
TEST(ShippedAnimationsTest, MachinesHaveTheParametersAndStatesTheGameUses) {
  struct Expect {
    const char* machine;
    std::vector<std::pair<const char*, Type>> parameters;
    std::vector<const char*> states;
  };
  const Expect expected[] = {
      {"RunnerController",
       {{"Grounded", Type::Bool},
        {"Jump", Type::Trigger},
        {"Sliding", Type::Bool},
        {"StartRunning", Type::Trigger},
        {"Idle", Type::Bool},
        {"Death", Type::Trigger}},
       {"idle", "run", "jump", "slide", "fall", "death"}},
      {"CoinPickupController", {}, {"New State"}},
      {"CheckpointController", {{"Triggered", Type::Bool}}, {"Lowered", "Rising"}},
      {"LogFallingController", {{"Triggered", Type::Bool}}, {"Waiting", "Falling"}},
      {"FishController", {{"JumpRight", Type::Trigger}, {"JumpLeft", Type::Trigger}}, {"Swim"}},
      {"CongratsController", {{"Triggered", Type::Bool}}, {"Celebrate"}},
      {"AppearController", {{"Triggered", Type::Trigger}}, {"Hidden", "Appear"}},
      {"FingerHintController", {{"Left", Type::Bool}, {"Right", Type::Bool}}, {"Tapping"}},
  };
  Runtime runtime;
  auto& library = runtime.GetSystem<AnimationSystem>().library();
  for (const auto& e : expected) {
    SCOPED_TRACE(e.machine);
    auto machine = library.Controller(e.machine);
    ASSERT_TRUE(machine);
    for (const auto& [name, type] : e.parameters) {
      const auto index = machine->FindParameter(name);
      // Tests that the parameter was found, not its index, so one at index 0 passes. It has to
      // stop the test, since the next line dereferences the result.
      ASSERT_TRUE(index) << name;
      EXPECT_EQ(machine->parameters()[*index].type, type) << name;
    }
    for (const char* state : e.states) EXPECT_GE(machine->layers()[0].FindState(state), 0) << state;
  }
}

// Builds the runner as a small tree: the Animator sits on the root, with the model below it and
// six parts below the model. Tracks find their targets by names under the Animator's object, so
// these names and their nesting have to match the clips.
class RunnerFigure : public ::testing::Test {
 protected:
  RunnerFigure() {
    runner = &runtime.CreateObject("herolevel1");
    Object& model = runtime.CreateObject("RunnerModel", runner);
    // The order matters to the tests, which pick a part by index: parts[4] is "LegL".
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
      parts.push_back(&runtime.CreateObject(part, &model));
    animator = runner->AddComponent<Animator>();
    animator->controller = "RunnerController";
  }
  // Thirty frames to the second, so Step(9) is 0.3 s and Step(40) about 1.33 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(1.0f / 30.0f);
  }
  std::string State() const { return animator->currentStateName(); }

  Runtime runtime;
  Object* runner = nullptr;
  std::vector<Object*> parts;
  Animator* animator = nullptr;
};

// One run through the machine in a fixed order, where each check starts from the state the step
// before it left behind.
TEST_F(RunnerFigure, RunsJumpsSlidesAndFallsAsTheGameSetsIt) {
  LogCapture log;
  Step();
  EXPECT_EQ(State(), "idle");
  animator->SetTrigger("StartRunning");
  animator->SetBool("Idle", false);
  Step();
  EXPECT_EQ(State(), "run");
  Step(9);
  EXPECT_NE(parts[4]->transform().localEulerAngles().x, 0.0f);  // the left leg swings

  animator->SetTrigger("Jump");
  Step();
  EXPECT_EQ(State(), "jump");
  // Grounded goes false only once the jump has begun. Over the next 20 frames, two thirds of a
  // second, the jump has to give way to the fall with no further call.
  animator->SetBool("Grounded", false);
  Step(20);
  EXPECT_EQ(State(), "fall");
  // Landing leads straight back to "run": Idle is still false and StartRunning is not set again.
  animator->SetBool("Grounded", true);
  Step();
  EXPECT_EQ(State(), "run");

  animator->SetBool("Sliding", true);
  Step();
  EXPECT_EQ(State(), "slide");
  animator->SetBool("Sliding", false);
  Step();
  EXPECT_EQ(State(), "run");
  // An unknown parameter name or one of the wrong type logs a warning, so the empty log also
  // vouches for the names used above.
  EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

TEST_F(RunnerFigure, DiesTumblesAndStandsAgainAtARespawn) {
  animator->SetTrigger("StartRunning");
  animator->SetBool("Idle", false);
  Step(5);
  animator->SetTrigger("Death");
  // Death comes together with the loss of ground, and "death" has to be the state that results,
  // not "fall". It also has to last the 40 frames without leaving by itself.
  animator->SetBool("Grounded", false);
  Step(40);
  EXPECT_EQ(State(), "death");
  Object* model = runner->FindChild("RunnerModel");
  // The y of the up vector is the cosine of the tilt, so below 0.2 means leaning more than about
  // 78 degrees.
  EXPECT_LT(model->transform().up().y, 0.2f);  // tumbled over

  // Clears a Death that may still be pending, which could otherwise fire again after the respawn.
  // Grounded is still false, so the way back to "idle" must not depend on it.
  animator->ResetTrigger("Death");
  animator->SetBool("Idle", true);
  Step();
  EXPECT_EQ(State(), "idle");
  Step(10);
  // The tolerance allows a tilt of about a quarter of a degree.
  EXPECT_NEAR(model->transform().up().y, 1.0f, 1e-5);  // back on its feet
}

TEST_F(RunnerFigure, PauseSendsItToIdleAndRunningResumes) {
  animator->SetTrigger("StartRunning");
  animator->SetBool("Idle", false);
  Step(3);
  animator->SetBool("Idle", true);
  // A trigger stays set until a transition uses it, so one left over from the start could set the
  // runner going again during the pause.
  animator->ResetTrigger("StartRunning");
  Step();
  EXPECT_EQ(State(), "idle");
  animator->SetTrigger("StartRunning");
  animator->SetBool("Idle", false);
  Step();
  EXPECT_EQ(State(), "run");
}

// Thirty frames make one second, by which time the burst has shrunk to nothing. Playing the state
// it is already in must rewind it at once, before another frame runs.
TEST(ShippedAnimationsTest, CoinBurstRestartsFromTheStart) {
  Runtime runtime;
  Object& effect = runtime.CreateObject("PickupEffect");
  auto* animator = effect.AddComponent<Animator>();
  animator->controller = "CoinPickupController";
  animator->Play("New State", -1, 0.0f);
  for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 30.0f);
  EXPECT_EQ(animator->currentStateName(), "New State");
  EXPECT_NEAR(effect.transform().localScale().x, 0.0f, 1e-4);  // burst over
  animator->Play("New State", -1, 0.0f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

}  // namespace
}  // namespace engine
