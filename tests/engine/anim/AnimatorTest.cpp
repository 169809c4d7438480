/*
 * Drives an Animator through real frames and checks its states, its parameters and the pose it
 * writes to a small tree of objects. The suite writes its state machines and clips once into a
 * temporary content folder; each fixture test then gets a Runtime of its own reading from there,
 * with a "Figure" whose Animator uses Figure.json unless the test names another machine. A test
 * sets parameters or calls Play, steps frames, and reads back the state or the transforms. Clip
 * parsing is also tested directly, without a Runtime.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "tests/support/SceneText.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A tenth of a second, so a number of frames reads as tenths: Step(5) is half a second.
constexpr float kFrame = 0.1f;

// A content folder of its own: a figure with an arm, a state machine and its clips.
class AnimatorTest : public ::testing::Test {
 protected:
  static const std::filesystem::path& Dir() { return folder_->path(); }
  // Paths are relative to the "animations" folder, where machines lie directly and clips under
  // "clips".
  static void Write(const std::string& file, const std::string& text) {
    kestrel::test::TempFolder::Write(Dir() / "animations" / file, text);
  }
  // Runs once, before the first test of the suite. The tests share these files, so many expected
  // numbers below come from the keys written here.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<kestrel::test::TempFolder>("animator");
    // The arm swings 0 to 90 degrees and back in one second, 180 degrees a second each way.
    Write("clips/Wave.json", R"({ "loop": true, "length": 1,
      "tracks": [ { "path": "Arm", "property": "localEulerAngles.z", "interpolation": "linear",
                    "keys": [[0, 0], [0.5, 90], [1, 0]] } ] })");
    // Over two seconds the figure, which is the empty path, grows from 1 to 3 and the arm rises by
    // 4. The hand vanishes at 1 s. There is no loop.
    Write("clips/Grow.json", R"({ "length": 2,
      "tracks": [ { "path": "", "property": "localScale", "interpolation": "linear",
                    "keys": [[0, [1, 1, 1]], [2, [3, 3, 3]]] },
                  { "path": "Arm", "property": "localPosition", "interpolation": "linear",
                    "keys": [[0, [0, 0, 0]], [2, [0, 4, 0]]] },
                  { "path": "Arm/Hand", "property": "active", "keys": [[0, true], [1, false]] } ] })");
    // The defaults keep "idle" stable: Grounded is true, so "Any State" does not pull it to
    // "fall", and a Count of 2 meets neither >= 5 nor == 0. Most states have no clip, since only
    // their names matter.
    Write("Figure.json", R"({
      "parameters": { "Grounded": { "type": "bool", "default": true }, "Jump": "trigger",
                      "Hop": "trigger", "Speed": "float", "Count": { "type": "int", "default": 2 } },
      "default": "idle",
      "states": { "idle": {}, "wave": { "clip": "Wave" }, "grow": { "clip": "Grow" },
                  "jump": {}, "fall": {}, "fast": {}, "many": {}, "none": {}, "done": {} },
      "transitions": [
        { "from": "Any State", "to": "fall", "conditions": [["Grounded", false]] },
        { "from": "wave", "to": "jump", "conditions": [["Jump"]] },
        { "from": "jump", "to": "wave", "conditions": [["Jump"], ["Hop"]] },
        { "from": "idle", "to": "fast", "conditions": [["Speed", ">", 1.5]] },
        { "from": "idle", "to": "many", "conditions": [["Count", ">=", 5]] },
        { "from": "idle", "to": "none", "conditions": [["Count", "==", 0]] },
        { "from": "fall", "to": "idle", "conditions": [["Grounded"]] },
        { "from": "grow", "to": "done", "exitTime": 1 }
      ] })");
    // Additive: the arm's height goes up 2 in one second and down again, on top of the pose it
    // started from.
    Write("clips/Bob.json", R"({ "additive": true, "loop": true,
      "tracks": [ { "path": "Arm", "property": "localPosition.y", "interpolation": "linear",
                    "keys": [[0, 0], [1, 2], [2, 0]] } ] })");
    Write("Bobbing.json", R"({ "states": { "bob": { "clip": "Bob" } } })");
    // Left moves the arm and hides the hand; Right only moves the arm. That difference lets the
    // fade test see what happens to a property just one side sets.
    Write("clips/Left.json",
          R"({ "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, -1]] },
                                              { "path": "Arm/Hand", "property": "active", "keys": [[0, false]] } ] })");
    Write(
        "clips/Right.json",
        R"({ "tracks": [ { "path": "Arm", "property": "localPosition.x", "keys": [[0, 1]] } ] })");
    Write("Fading.json", R"({ "parameters": { "Go": "trigger" }, "default": "left",
      "states": { "left": { "clip": "Left" }, "right": { "clip": "Right" } },
      "transitions": [ { "from": "left", "to": "right", "duration": 1, "conditions": [["Go"]] } ] })");
    // "Arms" lies over "Body" at half weight. It starts in a state without a clip, so it adds
    // nothing until a test plays "grow", which runs at double speed.
    Write("Layered.json", R"({
      "layers": [
        { "name": "Body", "default": "wave", "states": { "wave": { "clip": "Wave" } } },
        { "name": "Arms", "weight": 0.5, "default": "still",
          "states": { "still": {}, "grow": { "clip": "Grow", "speed": 2 } } } ] })");
    // The transition leads to a state that does not exist, so the whole machine is refused.
    Write("Broken.json", R"({ "default": "a", "states": { "a": {} },
      "transitions": [ { "from": "a", "to": "b", "conditions": [] } ] })");
  }
  static void TearDownTestSuite() { folder_.reset(); }

  // The object names are the track paths: "Arm" and "Arm/Hand" are resolved from the object that
  // has the Animator.
  AnimatorTest() : runtime(Config()) {
    figure = &runtime.CreateObject("Figure");
    arm = &runtime.CreateObject("Arm", figure);
    hand = &runtime.CreateObject("Hand", arm);
    animator = figure->AddComponent<Animator>();
    animator->controller = "Figure";
  }
  // Static, since it is needed while the fixture's own runtime is being built, and again for the
  // extra runtimes a test makes.
  static RuntimeConfig Config() {
    RuntimeConfig config;
    config.contentDir = Dir();
    return config;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
  }

  Runtime runtime;
  Object* figure = nullptr;
  Object* arm = nullptr;
  Object* hand = nullptr;
  Animator* animator = nullptr;
  // Shared by the whole suite; Dir() may only be used between SetUpTestSuite and
  // TearDownTestSuite.
  static inline std::unique_ptr<kestrel::test::TempFolder> folder_;
};

// No frame has run yet: the queries alone have to bring up the machine with its defaults.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_TRUE(animator->GetBool("Grounded"));
  EXPECT_EQ(animator->GetInteger("Count"), 2);
  EXPECT_FALSE(animator->GetTrigger("Jump"));
  EXPECT_EQ(animator->layerCount(), 1);
}

// Five frames in "idle" leave the trigger pending. After Play moves to "wave", whose transition
// asks for Jump, the next frame takes it and clears it.
TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
  animator->SetTrigger("Jump");
  Step(5);  // nothing in "idle" waits for it
  EXPECT_TRUE(animator->GetTrigger("Jump"));
  EXPECT_EQ(animator->currentStateName(), "idle");
  animator->Play("wave");
  Step();
  EXPECT_EQ(animator->currentStateName(), "jump");
  EXPECT_FALSE(animator->GetTrigger("Jump"));
}

TEST_F(AnimatorTest, TriggerIsUsedOnceAndOnlyByTheTransitionTaken) {
  animator->Play("wave");
  animator->SetTrigger("Jump");
  animator->SetTrigger("Hop");  // not needed by wave -> jump
  Step();
  EXPECT_EQ(animator->currentStateName(), "jump");
  EXPECT_FALSE(animator->GetTrigger("Jump"));
  EXPECT_TRUE(animator->GetTrigger("Hop"));
  // Hop alone is left over, and a transition needs all its conditions. Once Jump is set again,
  // both are used up together.
  Step(3);  // jump -> wave needs both
  EXPECT_EQ(animator->currentStateName(), "jump");
  animator->SetTrigger("Jump");
  Step();
  EXPECT_EQ(animator->currentStateName(), "wave");
  EXPECT_FALSE(animator->GetTrigger("Hop"));
}

TEST_F(AnimatorTest, ResetTriggerClearsIt) {
  animator->Play("wave");
  animator->SetTrigger("Jump");
  animator->ResetTrigger("Jump");
  Step();
  EXPECT_EQ(animator->currentStateName(), "wave");
}

TEST_F(AnimatorTest, ConditionsOnBoolsIntsAndFloats) {
  struct Case {
    std::function<void(Animator&)> set;
    const char* expected;
  };
  // The values sit on the edges: 1.5 is not > 1.5 but 1.6 is, and 4 fails >= 5 where 5 passes. A
  // Count of -3 meets neither >= 5 nor == 0, so it stays in "idle".
  const Case cases[] = {
      {[](Animator&) {}, "idle"},
      {[](Animator& a) { a.SetBool("Grounded", false); }, "fall"},
      {[](Animator& a) { a.SetFloat("Speed", 1.5f); }, "idle"},
      {[](Animator& a) { a.SetFloat("Speed", 1.6f); }, "fast"},
      {[](Animator& a) { a.SetInteger("Count", 4); }, "idle"},
      {[](Animator& a) { a.SetInteger("Count", 5); }, "many"},
      {[](Animator& a) { a.SetInteger("Count", 0); }, "none"},
      {[](Animator& a) { a.SetInteger("Count", -3); }, "idle"},
  };
  for (const auto& c : cases) {
    // A new runtime for each case, so no parameter or state carries over from the one before.
    Runtime fresh(Config());
    auto* a = fresh.CreateObject("Figure").AddComponent<Animator>();
    a->controller = "Figure";
    c.set(*a);
    fresh.Frame(kFrame);
    EXPECT_EQ(a->currentStateName(), c.expected);
  }
}

TEST_F(AnimatorTest, AnyStateDoesNotRestartItsOwnState) {
  animator->SetBool("Grounded", false);
  Step();
  ASSERT_EQ(animator->currentStateName(), "fall");
  Step(3);
  EXPECT_EQ(animator->currentStateName(), "fall");
  // The frame that enters "fall" leaves it at 0, and three more make 0.3, because a state without
  // a clip counts one second as its whole length. Re-entering on each frame would hold it near 0.
  EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-5);  // kept running, not restarted
  animator->SetBool("Grounded", true);
  Step();
  EXPECT_EQ(animator->currentStateName(), "idle");
}

// Nineteen frames reach 0.95 of the clip and the twentieth reaches 1, where the transition is
// taken in that same frame.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClip) {
  animator->Play("grow");  // 2 s clip; leaves at normalised time 1
  Step(19);
  EXPECT_EQ(animator->currentStateName(), "grow");
  Step();
  EXPECT_EQ(animator->currentStateName(), "done");
}

TEST_F(AnimatorTest, PlayJumpsToANormalisedTime) {
  animator->Play("wave", -1, 0.25f);
  EXPECT_EQ(animator->currentStateName(), "wave");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
  // Writes the pose for the current time without a frame. A quarter of a second at 180 degrees a
  // second is 45; one more frame makes 0.35 s and 63 degrees.
  animator->Apply();
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 45.0f, 1e-3);
  Step();  // 0.35 of a second in
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 63.0f, 1e-3);
  // Without a time, Play starts the state over, even when it is already the current one.
  animator->Play("wave");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

// Three refused calls, the second a repeat of the first, leave two log entries and the state as it
// was. The machine has one layer, so there is no layer 3.
TEST_F(AnimatorTest, PlayOfAnUnknownStateWarnsAndStays) {
  LogCapture log;
  animator->Play("dance");
  animator->Play("dance");
  animator->Play("wave", 3);
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(log.Contains("no state \"dance\""));
}

// With time stopped, transitions wait as well as clips: the trigger set during the hold stays
// pending and is used in the first frame after time goes on.
TEST_F(AnimatorTest, TimeScaleZeroHoldsEverything) {
  animator->Play("wave");
  Step(2);
  const float z = arm->transform().localEulerAngles().z;
  animator->SetTrigger("Jump");
  runtime.SetTimeScale(0.0f);
  Step(10);
  EXPECT_EQ(animator->currentStateName(), "wave");
  EXPECT_TRUE(animator->GetTrigger("Jump"));
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5);
  EXPECT_EQ(arm->transform().localEulerAngles().z, z);
  runtime.SetTimeScale(1.0f);
  Step();
  EXPECT_EQ(animator->currentStateName(), "jump");
}

TEST_F(AnimatorTest, ClipMovesScalesAndHidesItsTargets) {
  animator->Play("grow");
  // A quarter of the clip: scale 1 + 2 × 0.25 = 1.5 and arm height 4 × 0.25 = 1. The hand's
  // visibility is not blended between keys, so it is still shown.
  Step(5);  // 0.5 s of 2
  EXPECT_NEAR(figure->transform().localScale().x, 1.5f, 1e-5);
  EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-5);
  EXPECT_TRUE(hand->activeSelf());
  // One frame past the key at 1 s, so rounding in the summed frame times cannot decide whether the
  // hand is hidden. The scale is 1 + 2 × 0.55 = 2.1.
  Step(6);  // 1.1 s
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_NEAR(figure->transform().localScale().y, 2.1f, 1e-5);
}

TEST_F(AnimatorTest, AnAnimatorShownAgainAfterIdleFramesMovesAtOnce) {
  figure->SetActive(false);
  Step(3);  // no animator takes part: the animation step is idle
  EXPECT_FALSE(runtime.GetSystem<AnimationSystem>().takesPart(SystemPhase::Animate));
  figure->SetActive(true);
  animator->Play("grow");
  Step(5);  // 0.5 s of 2
  EXPECT_NEAR(figure->transform().localScale().x, 1.5f, 1e-5);
}

// With no "length" given, the last key's time, 2, is used. Time 5 is then held at 2, or wraps to 5
// - 2 × 2 = 1 when looping; a time before the start is held at 0.
TEST(AnimationClipTest, LoopingClipsWrapAndOthersHoldTheirEnd) {
  std::string error;
  const auto description = nlohmann::json::parse(
      R"({ "tracks": [ { "property": "localPosition.x", "keys": [[0, 0], [2, 1]] } ] })");
  auto once = AnimationClip::Parse(description, "once", error);
  ASSERT_TRUE(once) << error;
  EXPECT_FLOAT_EQ(once->length(), 2.0f);
  EXPECT_FALSE(once->loop());
  EXPECT_FLOAT_EQ(once->LocalTime(5.0f), 2.0f);
  EXPECT_FLOAT_EQ(once->LocalTime(-1.0f), 0.0f);
  auto looped = description;
  looped["loop"] = true;
  auto again = AnimationClip::Parse(looped, "again", error);
  ASSERT_TRUE(again) << error;
  EXPECT_FLOAT_EQ(again->LocalTime(5.0f), 1.0f);
}

TEST(AnimationClipTest, BadClipsSayWhereAndWhat) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"([])", "expected { \"loop\""},
      {R"({ "tracks": [ { "property": "colour", "keys": [[0, 1]] } ] })",
       "at /tracks/0/property: unknown property \"colour\""},
      {R"({ "tracks": [ { "property": "localScale", "keys": [[0, 1]] } ] })",
       "at /tracks/0/keys/0: expected [time, [x, y, z]]"},
      {R"({ "tracks": [ { "property": "active", "keys": [] } ] })", "at least one key"},
      {R"({ "tracks": [], "speed": 2 })", "at /speed: unknown key"},
      {R"({ "tracks": [ { "property": "localPosition.x", "interpolation": "bouncy", "keys": [[0, 1]] } ] })",
       "at /tracks/0/interpolation"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(AnimationClip::Parse(nlohmann::json::parse(c.json), "bad", error), nullptr);
    // Only part of the message is compared, so the wording around it may change.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// "grow" writes the arm's whole position and the figure's scale; "idle" writes nothing. Both have
// to return exactly to what the scene had before the clip, including the x of 0.5 set here.
TEST_F(AnimatorTest, WhatTheNextStateLeavesAloneGoesBack) {
  arm->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
  animator->Play("grow");
  Step(5);
  EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-5);
  animator->Play("idle");
  Step();
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0.5f, 0.0f, 0.0f));
  EXPECT_EQ(figure->transform().localScale(), glm::vec3(1.0f));
}

// The offset is added to the scene's height of 5, not to the last frame's result. Adding it up
// frame by frame would give 0.2 + 0.4 + 0.6 + 0.8 + 1 = 3, and a height of 8.
TEST_F(AnimatorTest, AdditiveClipMovesFromWhereTheSceneStood) {
  arm->transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
  animator->controller = "Bobbing";
  Step(5);  // half a second: 1 above the scene's height
  EXPECT_NEAR(arm->transform().localPosition().y, 6.0f, 1e-5);
}

TEST_F(AnimatorTest, TransitionWithADurationFadesTheNextStateIn) {
  animator->controller = "Fading";
  Step();
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, -1.0f);
  EXPECT_FALSE(hand->activeSelf());
  animator->SetTrigger("Go");
  Step();
  // The new state is current as soon as the fade begins, while the pose is still wholly the old
  // one. Five frames later each side weighs a half: -0.5 + 0.5 = 0.
  EXPECT_EQ(animator->currentStateName(), "right");
  EXPECT_NEAR(arm->transform().localPosition().x, -1.0f, 1e-5);
  Step(5);  // half way
  EXPECT_NEAR(arm->transform().localPosition().x, 0.0f, 1e-5);
  // "Right" has no track for the hand, so it fades towards the scene's own value, which is shown.
  EXPECT_TRUE(hand->activeSelf());  // visibility switches at the middle of the fade
  Step(5);
  EXPECT_NEAR(arm->transform().localPosition().x, 1.0f, 1e-5);
  Step();
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 1.0f);
}

// After three seconds "grow" has ended and "done", which has no clip, is current. Frames that
// change nothing must leave the transform's version alone, so that whatever compares versions sees
// no move.
TEST_F(AnimatorTest, AStillPoseDoesNotCountAsAMove) {
  animator->Play("grow");
  Step(30);
  const auto version = arm->transform().version();
  Step(3);
  EXPECT_EQ(arm->transform().version(), version);
}

TEST_F(AnimatorTest, LayersAreAppliedInOrderWithTheirWeight) {
  animator->controller = "Layered";
  ASSERT_EQ(animator->layerCount(), 2);
  // Moves the second layer only; the first stays in "wave".
  animator->Play("grow", 1);
  Step(5);  // the second layer runs at speed 2: 1 s into Grow, arm height 2, weighed by half
  EXPECT_EQ(animator->currentStateName(0), "wave");
  EXPECT_EQ(animator->currentStateName(1), "grow");
  // The height of 2 is blended by half with the 0 beneath it. Grow has no rotation track, so the
  // arm's angle stays at Wave's full 90 degrees.
  EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-4);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 90.0f, 1e-3);
}

// Five calls on two unknown names leave two entries, one for each name. The value set is not kept,
// so reading it back gives false.
TEST_F(AnimatorTest, UnknownParametersWarnOncePerNameAndDoNothing) {
  LogCapture log;
  animator->SetBool("Flying", true);
  animator->SetBool("Flying", true);
  EXPECT_FALSE(animator->GetBool("Flying"));
  animator->SetTrigger("Dance");
  EXPECT_FALSE(animator->HasParameter("Dance"));
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].channel, LogChannel::Engine);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.Contains("no parameter \"Flying\""));
  Step();
  EXPECT_EQ(animator->currentStateName(), "idle");
}

// The type has to match as well as the name. The warning names the parameter's real type, and both
// values stay at their defaults.
TEST_F(AnimatorTest, ParameterOfAnotherTypeWarnsAndDoesNothing) {
  LogCapture log;
  animator->SetTrigger("Grounded");
  animator->SetBool("Jump", true);
  EXPECT_TRUE(animator->GetBool("Grounded"));
  EXPECT_FALSE(animator->GetTrigger("Jump"));
  EXPECT_TRUE(log.Contains("which is a bool"));
  EXPECT_TRUE(log.Contains("which is a trigger"));
}

// Parameters can be set and read before the object has ever been active. Grounded false would lead
// to "fall" in one frame, so staying in "idle" shows that a hidden animator takes no transitions.
TEST_F(AnimatorTest, ParametersWorkOnANeverShownObject) {
  Object& hidden = runtime.CreateObject("Hidden");
  hidden.SetActive(false);
  auto* a = hidden.AddComponent<Animator>();
  a->controller = "Figure";
  a->SetBool("Grounded", false);
  EXPECT_FALSE(a->GetBool("Grounded"));
  Step(3);  // hidden: does not advance
  EXPECT_EQ(a->currentStateName(), "idle");
}

TEST_F(AnimatorTest, MissingOrBrokenMachineLogsOnceAndDoesNothing) {
  // No such file, a file that is refused, and a name that steps out of the "animations" folder all
  // end the same way: no machine and an empty state name.
  for (const char* name : {"Nowhere", "Broken", "../Figure"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    animator->controller = name;
    animator->SetTrigger("Jump");
    Step();
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_EQ(animator->stateMachine(), nullptr);
    // A second animator asking for the same name must not log the error again. Objects from
    // earlier rounds stay in the runtime, so they have to keep quiet too.
    Object& other = runtime.CreateObject("Other");
    auto* second = other.AddComponent<Animator>();
    second->controller = name;
    Step();
    size_t errors = 0;
    for (const auto& e : log.entries()) errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
  }
}

// Play alone is enough to load the machine. The file name is put in front of the place the parser
// reports.
TEST_F(AnimatorTest, BrokenMachineSaysWhere) {
  LogCapture log;
  animator->controller = "Broken";
  animator->Play("a");
  EXPECT_TRUE(log.Contains("Broken.json at /transitions/0/to: no state \"b\""));
}

// Scenes and callbacks reach the Animator by these strings, so renaming one breaks them. Each
// method is described with a single argument; that is why a bool is set through SetBoolTrue or
// SetBoolFalse, with just the parameter's name.
TEST_F(AnimatorTest, DescribedForScenesAndCallbacks) {
  const auto& type = Animator::StaticType();
  for (const char* field : {"controller", "speed", "state"})
    EXPECT_NE(type.FindField(field), nullptr) << field;
  for (const char* method : {"SetTrigger", "ResetTrigger", "Play", "SetBoolTrue", "SetBoolFalse"}) {
    ASSERT_NE(type.FindMethod(method), nullptr) << method;
    EXPECT_EQ(type.FindMethod(method)->arity, 1);
  }
  const nlohmann::json argument = "wave";
  const kestrel::test::NoRefs refs;
  // An empty string means the call succeeded. The "state" field then reads back the current state.
  EXPECT_EQ(type.FindMethod("Play")->call(*animator, &argument, &refs), "");
  EXPECT_EQ(type.FindField("state")->read(*animator), "wave");
}

}  // namespace
}  // namespace engine
