// Damaged state machines: refused with the place and the problem, nothing half read.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

// A clip lookup that finds nothing, handed to Parse in place of a library. It follows the lookup's
// contract: null for failure, with the reason in error. Parse puts the place in front, which gives
// " at /states/a/clip: no clip Gone".
std::shared_ptr<const AnimationClip> NoClips(const std::string& name, std::string& error) {
  error = "no clip " + name;
  return nullptr;
}

// Messages are compared whole, so rewording one in the parser means changing it here. The place is
// a JSON pointer down to the offending key or list index, in which a "/" inside a name is written
// "~1": state "a/b" shows up as "a~1b".
TEST(AnimatorControllerReadTest, BadStateMachinesSayWhereAndWhat) {
  struct Case {
    const char* json;
    const char* error;  // the caller puts the file in front
  };
  // States may stand at the top level, as a machine of one layer, or inside "layers", but not
  // both. The place follows the form used, /states/... or /layers/0/states. A sole state needs no
  // "default"; two or more do. An int default has to be whole and within 32 bits, so 1.5 and
  // 3000000000 are both refused, and a trigger takes no default of true. The transition cases with
  // a missing state carry an exit time, so that the state is the only thing wrong with them.
  const Case cases[] = {
      {R"([])", R"( at /: expected { "parameters": ..., "layers": [ ... ] })"},
      {R"({"parameters": [], "states": {"a": {}}})",
       R"( at /parameters: expected { "name": "bool", ... })"},
      {R"({"parameters": {"Go": "number"}, "states": {"a": {}}})",
       R"( at /parameters/Go: the type is "bool", "trigger", "int" or "float")"},
      {R"({"parameters": {"Go": {"default": 1}}, "states": {"a": {}}})",
       R"( at /parameters/Go: expected { "type": "bool" | "trigger" | "int" | "float" })"},
      {R"({"parameters": {"N": {"type": "int", "default": 1.5}}, "states": {"a": {}}})",
       " at /parameters/N/default: expected a int value"},
      {R"({"parameters": {"N": {"type": "int", "default": 3000000000}}, "states": {"a": {}}})",
       " at /parameters/N/default: expected a int value"},
      {R"({"parameters": {"T": {"type": "trigger", "default": true}}, "states": {"a": {}}})",
       " at /parameters/T/default: expected a trigger value"},
      {R"({"layers": []})", " at /layers: expected a list of layers"},
      {R"({"layers": [{"states": {"a": {}}}], "states": {}})",
       " at /states: unknown key (the states belong in a layer)"},
      {R"({"layers": [{"states": {}}]})",
       R"( at /layers/0/states: expected { "state name": { "clip": ... }, ... })"},
      {R"({"states": {"a": {}, "b": {}}})", R"( at /: several states: name the "default" one)"},
      {R"({"states": {"a": {}}, "default": "b"})", R"( at /default: no state "b")"},
      {R"({"states": {"a": {"clip": "Gone"}}})", " at /states/a/clip: no clip Gone"},
      {R"({"states": {"a": {"clip": 3}}})", " at /states/a/clip: expected a clip name"},
      {R"({"states": {"a": {"speed": "fast"}}})", " at /states/a/speed: expected a number"},
      {R"({"states": {"a/b": {"pace": 1}}, "default": "a/b"})",
       R"( at /states/a~1b/pace: unknown key "pace")"},
      {R"({"states": {"a": {}}, "weight": 2})", " at /weight: expected 0 to 1"},
      {R"({"states": {"a": {}}, "transitions": {}})",
       " at /transitions: expected a list of transitions"},
      {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
       R"( at /transitions/0/to: no state "b")"},
      {R"({"states": {"a": {}}, "transitions": [{"from": "z", "to": "a", "exitTime": 1}]})",
       R"( at /transitions/0/from: no state "z")"},
      {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "a"}]})",
       " at /transitions/0: a transition needs conditions or an exit time"},
      {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "a", "exitTime": -1}]})",
       " at /transitions/0/exitTime: expected a normalised time (0 or more)"},
      {R"({"states": {"a": {}}, "transitions": [{"from": "a", "to": "a", "exitTime": 1,
                                                 "when": 2}]})",
       R"( at /transitions/0/when: unknown key "when")"},
      {R"({"parameters": {"S": "float"}, "states": {"a": {}},
           "transitions": [{"from": "a", "to": "a", "conditions": [["S", "==", 1]]}]})",
       R"( at /transitions/0/conditions/0: floats are compared with ">", "<", ">=" or "<=")"},
      {R"({"parameters": {"S": "float"}, "states": {"a": {}},
           "transitions": [{"from": "a", "to": "a", "conditions": [["S", "~", 1]]}]})",
       R"( at /transitions/0/conditions/0: unknown operator "~")"},
      {R"({"parameters": {"S": "float"}, "states": {"a": {}},
           "transitions": [{"from": "a", "to": "a", "conditions": [["S", 1, 1]]}]})",
       R"( at /transitions/0/conditions/0: expected an operator: "==", "!=", ">", "<", ">=" or "<=")"},
      {R"({"parameters": {"N": "int"}, "states": {"a": {}},
           "transitions": [{"from": "a", "to": "a", "conditions": [["N"]]}]})",
       R"( at /transitions/0/conditions/0: "N" is a number: compare it, e.g. ["N", ">", 0])"},
      {R"({"states": {"a": {}},
           "transitions": [{"from": "a", "to": "a", "conditions": [["Ghost"]]}]})",
       R"( at /transitions/0/conditions/0: no parameter "Ghost")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Fresh for each case, so text left by an earlier one cannot match.
    std::string error;
    // A refused machine gives null, never a partial one. The name "bad" is in none of the expected
    // messages: they begin with " at" so that the caller can put the file name in front.
    EXPECT_EQ(AnimatorController::Parse(nlohmann::json::parse(c.json), "bad", NoClips, error),
              nullptr);
    EXPECT_EQ(error, c.error);
  }
}

// Reads one layer that uses nearly every key and checks where each value lands. The JSON library
// keeps object keys sorted, not as written, so parameters and states are looked up by name instead
// of by position. Transitions are a list and are checked by index. No state has a clip, so NoClips
// is not needed to find one.
TEST(AnimatorControllerReadTest, AFullMachineIsReadInItsOwnOrder) {
  const auto json = nlohmann::json::parse(R"({
    "parameters": {"Jump": "trigger", "Lives": {"type": "int", "default": 3},
                   "Speed": {"type": "float", "default": 0.5}, "On": {"type": "bool", "default": true}},
    "layers": [{"name": "Legs", "weight": 0.25, "default": "run",
      "states": {"idle": {}, "run": {"speed": 1.5}},
      "transitions": [
        {"from": "idle", "to": "run", "exitTime": 0.8, "offset": 0.1, "duration": 0.2},
        {"from": "Any State", "to": "idle", "conditions": [["Jump"], ["Lives", ">=", 2]],
         "canTransitionToSelf": true}]}]})");
  std::string error;
  const auto machine = AnimatorController::Parse(json, "m", NoClips, error);
  ASSERT_TRUE(machine) << error;
  ASSERT_EQ(machine->parameters().size(), 4u);
  EXPECT_EQ(machine->parameters()[*machine->FindParameter("Lives")].defaultInt, 3);
  EXPECT_FLOAT_EQ(machine->parameters()[*machine->FindParameter("Speed")].defaultFloat, 0.5f);
  EXPECT_TRUE(machine->parameters()[*machine->FindParameter("On")].defaultBool);
  ASSERT_EQ(machine->layers().size(), 1u);
  const auto& layer = machine->layers()[0];
  EXPECT_EQ(layer.name, "Legs");
  EXPECT_FLOAT_EQ(layer.weight, 0.25f);
  // The default state is kept as an index into the layer's states, the same number FindState
  // gives.
  EXPECT_EQ(layer.defaultState, layer.FindState("run"));
  EXPECT_FLOAT_EQ(layer.states[static_cast<size_t>(layer.FindState("run"))].speed, 1.5f);
  ASSERT_EQ(layer.transitions.size(), 2u);
  // "Any State" first.
  const auto& any = layer.transitions[0];
  // A marker value, not the index of a state. This transition is written second in the JSON but
  // comes out first, so those from any state are looked at ahead of a state's own.
  EXPECT_EQ(any.from, AnimatorController::Transition::kAnyState);
  EXPECT_TRUE(any.canTransitionToSelf);
  // Conditions keep their written order: the trigger Jump first, then Lives with its operator and
  // threshold.
  ASSERT_EQ(any.conditions.size(), 2u);
  EXPECT_EQ(any.conditions[1].comparison, AnimatorController::Comparison::GreaterOrEqual);
  EXPECT_DOUBLE_EQ(any.conditions[1].threshold, 2.0);
  // Written first, but moved behind the "Any State" one.
  const auto& timed = layer.transitions[1];
  // The exit time is optional, so its presence is checked before it is read. It is also what
  // allows the condition list to be empty: a transition with neither is refused.
  ASSERT_TRUE(timed.exitTime);
  EXPECT_FLOAT_EQ(*timed.exitTime, 0.8f);
  EXPECT_FLOAT_EQ(timed.offset, 0.1f);
  EXPECT_FLOAT_EQ(timed.duration, 0.2f);
  EXPECT_TRUE(timed.conditions.empty());
}

}  // namespace
}  // namespace engine
