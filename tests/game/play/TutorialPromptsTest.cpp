// The tutorial's prompts holding the run until their gestures, and the pause flow around them.
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RichText.h"
#include "game/play/LeftArrow.h"
#include "game/play/RightArrow.h"
#include "game/play/RightTutor.h"
#include "game/play/SavedKeys.h"
#include "game/play/UpArrow.h"
#include "game/play/UpTutor.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

enum class Gesture { SwipeUp, Left, Right };

// One row for each prompt, so the parameterized tests below run the same steps on all three. The
// name becomes the suffix of the test's name.
struct PromptCase {
  const char* name;
  /// The volume that stands first on the track, and its prompt object.
  const char* volume;
  const char* prompt;
  Gesture gesture;
};

// Builds a track with prompt volumes, runs the hero into one and plays the gestures. The pause,
// the song and the game's time scale come from the shared rig, so a test can mix prompts with the
// pause flow.
class TutorialPromptsTest : public RigTest {
 protected:
  // The flag is static and outlives a scene, so it is cleared on both sides of a test; a 1 left
  // behind would keep the prompts of a later test from holding.
  TutorialPromptsTest() { UpTutor::tutorial_trigger = 0; }
  ~TutorialPromptsTest() override { UpTutor::tutorial_trigger = 0; }

  /// The rig with the three prompt volumes along the middle lane: `first` at z = 8, the
  /// others at z = 200 and 210. Each prompt object carries its marker component.
  void BuildPrompts(const std::string& first = "UpVolume", const std::string& extra = "") {
    // Picks the position text for one volume. With `first` as "RightVolume" the three stand at
    // 200, 205 and 8. A name that matches none leaves all of them far down the track.
    auto z = [&](const std::string& volume, const char* otherwise) {
      return volume == first ? std::string("8") : std::string(otherwise);
    };
    // The text of `extra` is spliced in after the last object of the array, so it has to begin
    // with a comma when it isn't empty.
    BuildRig(R"([
      {"id": "up", "name": "UpPrompt", "components": [{"type": "Animator"}, {"type": "UpArrow"}]},
      {"id": "left", "name": "LeftPrompt", "components": [{"type": "Tutorial"}]},
      {"id": "right", "name": "RightPrompt", "components": [{"type": "RightArrow"}]},
      {"name": "UpVolume", "position": [0, 0, )" +
             z("UpVolume", "200") + R"(], "components": [)" + kVolume + R"(,
        {"type": "UpTutor", "gameController": {"ref": "rig/gc"}, "UpObj": {"ref": "up"}}]},
      {"name": "LeftVolume", "position": [0, 0, )" +
             z("LeftVolume", "205") + R"(], "components": [)" + kVolume + R"(,
        {"type": "LeftArrow", "gameController": {"ref": "rig/gc"}, "leftObj": {"ref": "left"}}]},
      {"name": "RightVolume", "position": [0, 0, )" +
             z("RightVolume", "210") + R"(], "components": [)" + kVolume + R"(,
        {"type": "RightTutor", "gameController": {"ref": "rig/gc"}, "rightObj": {"ref": "right"}}]})" +
             extra + "]");
    // The markers hide their prompts at start, so one frame has to pass before a test looks at
    // them.
    Step();
  }
  /// Runs with the song playing until a prompt stops game time (false if none does).
  bool RunUntilHeld(int limit = 600) {
    // Starts only what is not going yet, so a test can call this again after letting a first
    // prompt go. A time scale of zero from any cause counts as held.
    if (!runner().isRunning) RunUntilStarted();
    if (!song().isPlaying()) song().Play();
    return StepUntil([&] { return runtime.timeScale() == 0.0f; }, limit);
  }

  /// A pointer drag from the screen centre, as a finger makes it.
  void Swipe(glm::vec2 direction) {
    // Press, move and release get a frame each, so the game sees a drag and not a single jump of
    // the pointer. An upward swipe goes from (270, 480) to (270, 520).
    const glm::vec2 from(270.0f, 480.0f);
    input.Next([from](engine::InputState& s) {
      s.SetPointerPosition(from);
      s.PressPointer();
    });
    Step();
    input.Next([from, direction](engine::InputState& s) {
      s.SetPointerPosition(from + direction * 40.0f);
    });
    Step();
    input.Next([](engine::InputState& s) { s.ReleasePointer(); });
    Step();
  }
  /// The gesture as the player makes it: the lane controls also move the runner.
  void Make(Gesture gesture) {
    switch (gesture) {
      case Gesture::SwipeUp:
        Swipe({0.0f, 1.0f});
        break;
      case Gesture::Left:
        // Stands in for the left button by calling both the runner and the prompt's volume; the
        // step afterwards lets the frame's updates see the result.
        runner().MoveLane(false);
        Get<LeftArrow>("LeftVolume").ClickedLeft();
        Step();
        break;
      case Gesture::Right:
        runner().MoveLane(true);
        Get<RightTutor>("RightVolume").ClickedRight();
        // The jump volume gets the right click too, which lets the tests show that it does not let
        // go of the jump prompt.
        Get<UpTutor>("UpVolume").ClickedRight();
        Step();
        break;
    }
  }

  std::string ResumeLabel() { return Get<engine::RichText>("ResumeCountdown").text; }
  bool ResumeLabelShown() { return Obj("ResumeCountdown").activeSelf(); }
  void StepUntilResumeGo() {
    // The label must be visible as well, since a hidden one can still hold an old text. A failed
    // assertion returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(StepUntil([&] { return ResumeLabelShown() && ResumeLabel() == "GO"; }, 400));
  }

  // As a trigger the box reports the runner without blocking it. A height of 3 around a centre at
  // 1.5 reaches from y = 0 to y = 3.
  static constexpr const char* kVolume =
      R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 0.5], "center": [0, 1.5, 0]})";
};

// Holding and letting go ----------------------------------------------------------------

class EachPromptTest : public TutorialPromptsTest,
                       public ::testing::WithParamInterface<PromptCase> {};

// Takes the position, height and song time while held, tries the two wrong gestures, then makes
// the right one and measures the change against those values.
TEST_P(EachPromptTest, HoldsTheRunUntilItsOwnGestureOnly) {
  const PromptCase& c = GetParam();
  BuildPrompts(c.volume);
  EXPECT_FALSE(Obj(c.prompt).activeSelf());  // hidden by its marker at start
  ASSERT_TRUE(RunUntilHeld());
  EXPECT_TRUE(Obj(c.prompt).activeSelf());
  EXPECT_TRUE(song().isPaused());
  EXPECT_TRUE(runner().isRunning);  // still marked running, but time stands still
  const float z = RunnerZ();
  const float heldY = Obj("herolevel1").transform().position().y;
  const float songAt = song().time();
  Step(60);
  EXPECT_FLOAT_EQ(RunnerZ(), z);

  for (Gesture other : {Gesture::SwipeUp, Gesture::Left, Gesture::Right}) {
    if (other == c.gesture) continue;
    Make(other);
    EXPECT_EQ(runtime.timeScale(), 0.0f) << "let go by another gesture";
    EXPECT_TRUE(Obj(c.prompt).activeSelf());
    EXPECT_TRUE(song().isPaused());
  }
  // The wrong gestures also moved the runner's wanted lane. Without going back to the middle, a
  // left before the right would cancel it out, and the sideways check below would see no move.
  runner().desiredLane = 1;

  Make(c.gesture);
  EXPECT_FALSE(Obj(c.prompt).activeSelf());
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
  EXPECT_NEAR(song().time(), songAt, 0.05f);  // going on from where it was held
  Step(30);
  EXPECT_GT(RunnerZ(), z + 2.0f);
  // The gesture's own move is carried out once time goes on.
  const glm::vec3 at = Obj("herolevel1").transform().position();
  if (c.gesture == Gesture::SwipeUp) {
    EXPECT_GT(at.y, heldY + 0.5f);
  } else {
    // Left is towards negative x, so the sign is turned for that case and one bound serves both
    // sides.
    EXPECT_GT(c.gesture == Gesture::Left ? -at.x : at.x, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, EachPromptTest,
    ::testing::Values(PromptCase{"Jump", "UpVolume", "UpPrompt", Gesture::SwipeUp},
                      PromptCase{"Left", "LeftVolume", "LeftPrompt", Gesture::Left},
                      PromptCase{"Right", "RightVolume", "RightPrompt", Gesture::Right}),
    [](const auto& info) { return std::string(info.param.name); });

// Make calls the lane handlers directly; this test sends real key input instead, so it also covers
// the way from the keyboard to the prompt.
TEST_P(EachPromptTest, TheMatchingArrowKeyLetsGoAndTheOthersDoNot) {
  const PromptCase& c = GetParam();
  BuildPrompts(c.volume);
  ASSERT_TRUE(RunUntilHeld());
  const engine::Key own = c.gesture == Gesture::SwipeUp ? engine::Key::Up
                          : c.gesture == Gesture::Left  ? engine::Key::Left
                                                        : engine::Key::Right;
  // The release has a frame of its own, so no key is still down when the next one is pressed.
  const auto press = [&](engine::Key key) {
    input.Next([key](engine::InputState& s) { s.PressKey(key); });
    Step();
    input.Next([key](engine::InputState& s) { s.ReleaseKey(key); });
    Step();
  };
  for (engine::Key other : {engine::Key::Up, engine::Key::Left, engine::Key::Right}) {
    if (other == own) continue;
    press(other);
    EXPECT_EQ(runtime.timeScale(), 0.0f) << engine::KeyName(other);
  }
  press(own);
  EXPECT_FALSE(Obj(c.prompt).activeSelf());
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
}

TEST_F(TutorialPromptsTest, GesturesWhileNothingHoldsChangeNothing) {
  BuildPrompts();
  RunUntilStarted();
  song().Play();
  // These come right after the start, while the runner is still short of the volume at z = 8, so
  // no prompt is up to be let go.
  Get<LeftArrow>("LeftVolume").ClickedLeft();
  Get<RightTutor>("RightVolume").ClickedRight();
  Swipe({0.0f, 1.0f});
  for (const char* prompt : {"UpPrompt", "LeftPrompt", "RightPrompt"})
    EXPECT_FALSE(Obj(prompt).activeSelf()) << prompt;
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
}

TEST_F(TutorialPromptsTest, OnlyTheRunnerIsHeld) {
  BuildPrompts();
  // Any collider that isn't the runner's will do. It is handed straight to the handler, so nothing
  // has to be moved into the volume.
  engine::BoxCollider* other = Obj("LoseParticle").AddComponent<engine::BoxCollider>();
  ASSERT_TRUE(other);
  Get<UpTutor>("UpVolume").OnTriggerEnter(*other);
  EXPECT_FALSE(Get<UpTutor>("UpVolume").up);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  // A saved 1 here would switch the prompts off in later scenes although the player never saw one.
  EXPECT_EQ(SavedKeys::tutorial_trigger.Read(runtime.prefs()), 0);
}

TEST_F(TutorialPromptsTest, ReleasingBeforeTheSongsTriggerKeepsItSilent) {
  BuildPrompts();
  RunUntilStarted();  // no song yet: the level's song starts at its own trigger
  // RunUntilHeld can't be used here because it would start the song itself.
  ASSERT_TRUE(StepUntil([&] { return runtime.timeScale() == 0.0f; }, 600));
  Make(Gesture::SwipeUp);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_FALSE(song().isPlaying());
}

TEST_F(TutorialPromptsTest, RestartLetsTimeGoOnAndLeavesThePromptShown) {
  BuildPrompts("LeftVolume");
  ASSERT_TRUE(RunUntilHeld());
  // Restart touches only the time scale: the prompt stays visible and the volume's flag stays set,
  // unlike after a real gesture.
  Get<LeftArrow>("LeftVolume").Restart();
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(Obj("LeftPrompt").activeSelf());
  EXPECT_TRUE(Get<LeftArrow>("LeftVolume").left);
}

TEST_F(TutorialPromptsTest, MarkersHideTheirObjectAndKeepItsStateMachine) {
  BuildPrompts();
  EXPECT_FALSE(Obj("UpPrompt").activeSelf());
  // Compares addresses, so the marker must hold the very Animator that sits on its own object.
  EXPECT_EQ(Get<UpArrow>("UpPrompt").anim.get(), &Get<engine::Animator>("UpPrompt"));
  EXPECT_FALSE(Obj("LeftPrompt").activeSelf());
  EXPECT_FALSE(Obj("RightPrompt").activeSelf());
  EXPECT_FALSE(Get<RightArrow>("RightPrompt").anim);  // no state machine on it
}

// Seen once, never again ----------------------------------------------------------------

TEST_F(TutorialPromptsTest, TheJumpPromptMarksTheTutorialSeenForLaterScenesOnly) {
  BuildPrompts();
  ASSERT_TRUE(RunUntilHeld());
  // The saved value changes as soon as the prompt is met, but the static copy, loaded when the
  // scene starts, stays 0. That copy is why the lane prompts later in this scene still hold.
  EXPECT_EQ(SavedKeys::tutorial_trigger.Read(runtime.prefs()), 1);
  EXPECT_EQ(UpTutor::tutorial_trigger, 0);
  Make(Gesture::SwipeUp);
  // The lane prompts of the same scene still hold the run.
  Obj("LeftVolume").transform().SetPosition({0.0f, 0.0f, RunnerZ() + 3.0f});
  ASSERT_TRUE(RunUntilHeld());
  EXPECT_TRUE(Get<LeftArrow>("LeftVolume").left);
}

TEST_F(TutorialPromptsTest, NoPromptHoldsOnceTheSceneStartsWithTheTutorialSeen) {
  // Has to be written before the scene is built, as the jump volume loads it into the static flag
  // at start.
  SavedKeys::tutorial_trigger.Write(runtime.prefs(), 1);
  BuildPrompts("UpVolume");
  EXPECT_EQ(UpTutor::tutorial_trigger, 1);
  for (const char* volume : {"UpVolume", "LeftVolume", "RightVolume"})
    Obj(volume).transform().SetPosition({0.0f, 0.0f, 8.0f});
  // With all three volumes at z = 8 one run crosses them all. The distance check then proves that
  // the runner really got past them, so the false does not come from a runner that never moved.
  EXPECT_FALSE(RunUntilHeld(900));
  EXPECT_GT(RunnerZ(), 20.0f);
  for (const char* prompt : {"UpPrompt", "LeftPrompt", "RightPrompt"})
    EXPECT_FALSE(Obj(prompt).activeSelf()) << prompt;
}

TEST_F(TutorialPromptsTest, ASceneWithoutTheJumpPromptKeepsWhatTheLastOneLoaded) {
  for (const int32_t loaded : {0, 1}) {
    SCOPED_TRACE(loaded);
    UpTutor::tutorial_trigger = loaded;
    // The saved value is the opposite of the static one, so the result tells which was used:
    // static 0 with saved 1 must hold, static 1 with saved 0 must not.
    SavedKeys::tutorial_trigger.Write(runtime.prefs(), 1 - loaded);  // not read by this scene
    // There is no jump volume here to reload the flag, and the prompt starts inactive because it
    // has no marker to hide it.
    BuildRig(R"([{"id": "left", "name": "LeftPrompt", "active": false},
      {"name": "LeftVolume", "position": [0, 0, 8], "components": [)" +
             std::string(kVolume) + R"(,
        {"type": "LeftArrow", "gameController": {"ref": "rig/gc"}, "leftObj": {"ref": "left"}}]}])");
    Step();
    EXPECT_EQ(RunUntilHeld(900), loaded == 0);
  }
}

// The pause flow around a prompt ------------------------------------------------------------

TEST_F(TutorialPromptsTest, AResumeDuringAPromptGoesBackUnderItAndGoDoesNotStay) {
  BuildPrompts("RightVolume");
  ASSERT_TRUE(RunUntilHeld());
  pause().Paused();
  Step(30);
  pause().Resumed();
  // Time has to run for the resume countdown; at "GO" it is stopped again because the prompt is
  // still waiting.
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(Obj("RightPrompt").activeSelf());  // shown until its own gesture
  StepUntilResumeGo();
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  // The same state as before the pause: marked running, with time at zero. The gesture then has
  // only time and the song to set going.
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(song().isPaused());
  const float z = RunnerZ();
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(RunnerZ(), z);
  EXPECT_FALSE(ResumeLabelShown());  // "GO" goes though game time stands still
  EXPECT_TRUE(Obj("RightPrompt").activeSelf());

  Make(Gesture::Right);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
  Step(30);
  EXPECT_GT(RunnerZ(), z + 2.0f);
  EXPECT_FALSE(ResumeLabelShown());
}

TEST_F(TutorialPromptsTest, HoldingAfterGoStartsNoHideRoutinePerFrame) {
  BuildPrompts("UpVolume");
  ASSERT_TRUE(RunUntilHeld());
  pause().Paused();
  pause().Resumed();
  StepUntilResumeGo();
  // Counted once "GO" is up. A hide routine started in every held frame would add hundreds over
  // the 600 steps; fewer than before is fine, since the first one may end.
  const size_t pending = runtime.scheduler().PendingCount();
  Step(600);
  EXPECT_LE(runtime.scheduler().PendingCount(), pending);
}

TEST_F(TutorialPromptsTest, AGestureDuringTheResumeCountdownLeavesTheSongToGo) {
  BuildPrompts("LeftVolume");
  ASSERT_TRUE(RunUntilHeld());
  const float songAt = song().time();
  pause().Paused();
  pause().Resumed();
  Step(30);
  // The gesture clears the prompt, but the runner is still stopped by the pause. Song and runner
  // must therefore wait and start together at "GO", which finds no prompt left to go back under.
  Make(Gesture::Left);  // the lane controls are shown again during the countdown
  EXPECT_FALSE(Obj("LeftPrompt").activeSelf());
  EXPECT_FALSE(song().isPlaying());  // it does not run ahead of the stopped runner
  EXPECT_FALSE(runner().isRunning);
  StepUntilResumeGo();
  EXPECT_TRUE(runner().isRunning);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
  EXPECT_NEAR(song().time(), songAt, 0.05f);
}

TEST_F(TutorialPromptsTest, AGestureDuringThePauseMenuLeavesTheRunToTheResume) {
  BuildPrompts("UpVolume");
  ASSERT_TRUE(RunUntilHeld());
  pause().Paused();
  // The swipe takes three frames, and the pause menu stays in force through them. The prompt is
  // used up all the same, so the later "GO" frees the run instead of holding it again.
  Make(Gesture::SwipeUp);
  EXPECT_FALSE(Obj("UpPrompt").activeSelf());
  EXPECT_EQ(runtime.timeScale(), 0.0f);  // the pause is applied again every frame
  EXPECT_FALSE(song().isPlaying());
  pause().Resumed();
  StepUntilResumeGo();
  EXPECT_TRUE(runner().isRunning);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
}

TEST_F(TutorialPromptsTest, LosingFocusDuringAPromptPausesAndTheResumeGoesBackUnderIt) {
  BuildPrompts("UpVolume");
  ASSERT_TRUE(RunUntilHeld());
  // True means that focus was lost. A held runner still counts as running, which is why this
  // pauses the game.
  Focus(true);
  Step();
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_TRUE(Obj("PauseMenu").activeSelf());
  EXPECT_EQ(log.GameLines().back(), "Lost Focus");
  Focus(false);
  Step();
  pause().Resumed();
  StepUntilResumeGo();
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_TRUE(Obj("UpPrompt").activeSelf());
  Make(Gesture::SwipeUp);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
}

TEST_F(TutorialPromptsTest, APromptEnteredInTheFrameOfAFocusLossIsHeldAfterTheResume) {
  BuildPrompts("UpVolume");
  RunUntilStarted();
  song().Play();
  Step(10);
  // The focus loss pauses before the physics step of the same frame reports the entry.
  MoveTo("herolevel1", "UpVolume");
  Focus(true);
  Step();
  ASSERT_TRUE(pause().GameIsPaused);
  // The entry must be noted even though the pause has already stopped the runner, because this
  // flag is what tells "GO" to stop time again.
  ASSERT_TRUE(Get<UpTutor>("UpVolume").up);
  pause().Resumed();
  StepUntilResumeGo();
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  // Only time holds the runner now, so the distance must stay the same over the next 30 frames
  // although it is marked as running.
  EXPECT_TRUE(runner().isRunning);
  const float z = RunnerZ();
  Step(30);
  EXPECT_FLOAT_EQ(RunnerZ(), z);
  EXPECT_TRUE(Obj("UpPrompt").activeSelf());
  Make(Gesture::SwipeUp);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(song().isPlaying());
}

}  // namespace
}  // namespace game
