// Broken scene files: each error names the file, the place and the problem; nothing loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LoadOperation.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine::coretest {
namespace {

using kestrel::test::TempFolder;

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Feeds broken scenes to a runtime that already shows a good one, then checks the exact error text
// and that the good scene is left as it was. Scenes come from the content folder, from temporary
// files added to the scene list, or from text given to ParseScene. Text takes two stages:
// ParseScene rejects bad names and shapes with a null result, and LoadSceneData rejects bad values
// and leaves its message in lastLoadError. The fixture loads "First" and empties the recorded
// steps before each test, so any later step comes from the test itself.
std::string SceneFile(const std::string& name) {
  return (ContentDir() / "scenes" / (name + ".json")).string();
}
std::string PrefabFile(const std::string& name) {
  return (ContentDir() / "prefabs" / (name + ".json")).string();
}

class SceneFileErrorTest : public CoreTest {
 protected:
  // Runs one frame after loading, so the start steps are over and thrown away. Every later frame
  // then records just update and late steps, which the tests compare exactly. The load is checked
  // with EXPECT because the ASSERT macros return from the function and cannot be used in a
  // constructor.
  SceneFileErrorTest() {
    EXPECT_TRUE(runtime.LoadSceneImmediately("First"));
    runtime.Frame(kDt);
    TakeSteps();
  }
  // Collects the error texts in log order. It also checks, on every call, that each entry of
  // whatever level was logged on the engine channel.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& e : log.entries()) {
      EXPECT_EQ(e.channel, LogChannel::Engine) << e.text;
      if (e.level == LogLevel::Error) errors.push_back(e.text);
    }
    return errors;
  }
  Runtime runtime{FixtureConfig()};
};

TEST_F(SceneFileErrorTest, EachProblemIsNamedWithFileAndPlaceAndTheSceneStays) {
  struct Case {
    const char* scene;
    std::string message;
  };
  // Messages are beginnings, not whole texts, since a syntax error goes on with the parser's own
  // words. A fault inside a prefab is reported with the prefab's file and a place within it, not
  // with the scene that uses it; a prefab that does not exist is reported at the scene's
  // reference, with the path that was tried.
  const Case cases[] = {
      {"UnknownType", SceneFile("UnknownType") +
                          " at /objects/1/components/1/type: unknown component type \"Prob\""},
      {"UnknownField",
       SceneFile("UnknownField") + " at /objects/0/components/0/sped: Probe has no field \"sped\""},
      {"WrongValue",
       SceneFile("WrongValue") + " at /objects/1/children/0/components/0/speed: expected a number"},
      {"BadRef",
       SceneFile("BadRef") + " at /objects/1/components/0/target: no object with id \"ghost\""},
      // The column is where reading stopped: the end of the unexpected "tag".
      {"Syntax", SceneFile("Syntax") + ":3:23: not valid JSON (syntax error"},
      {"MissingPrefab", SceneFile("MissingPrefab") +
                            " at /objects/1/prefab: no prefab \"Nowhere\" (" +
                            PrefabFile("Nowhere") + ")"},
      {"BrokenPrefab",
       PrefabFile("Broken") + " at /components/0/colour: Probe has no field \"colour\""},
      {"NoFile", SceneFile("NoFile") + ": cannot read the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // At the end of a frame, at once, and in the background: the same message, no change.
    for (int way = 0; way < 3; ++way) {
      // Without this the errors of the previous way would be counted too, and the check for
      // exactly one would fail.
      log.Clear();
      std::shared_ptr<LoadOperation> load;
      if (way == 0) runtime.LoadScene(c.scene);
      if (way == 1) {
        EXPECT_FALSE(runtime.LoadSceneImmediately(c.scene));
      }
      if (way == 2) load = runtime.LoadSceneAsync(c.scene);
      // Two frames give the deferred and background loads time to fail, and show that a failed
      // load is not tried or reported again in the following frame.
      Frames(runtime, 2, kDt);
      ASSERT_EQ(Errors().size(), 1u) << "way " << way;
      EXPECT_THAT(Errors()[0], StartsWith(c.message)) << "way " << way;
      EXPECT_EQ(runtime.lastLoadError(), Errors()[0]);
      // Only the background way returns an operation; for the other two the pointer stays null. A
      // failed load never counts as done.
      if (load) {
        EXPECT_FALSE(load->isDone());
      }
      EXPECT_EQ(runtime.activeScene().name(), "First");
      // Four steps for each of the two frames, with no disable, destroy or create among them: the
      // old scene kept running and no part of the broken one was built.
      EXPECT_THAT(TakeSteps(),
                  ElementsAre("alpha:update", "beta:update", "alpha:late", "beta:late",
                              "alpha:update", "beta:update", "alpha:late", "beta:late"));
    }
  }
}

TEST_F(SceneFileErrorTest, SyntaxErrorsGiveTheLineAndColumn) {
  struct Case {
    const char* text;
    const char* place;
  };
  // Lines and columns count from 1. In the second case the bracket after the comma is the 16th
  // character. In the fourth, "tru" fills columns 8 to 10 and the space that ends it is column 11.
  // Columns count characters, not bytes: in the last case the accented letter takes two bytes and
  // the cup three, so "x" is at column 32, where a byte count would give 35.
  const Case cases[] = {
      // Where reading stopped: the unexpected character, or the end of a bad token.
      {"", ":1:1: "},
      {"{\"objects\": [1,]}", ":1:16: "},
      {"{\n  \"objects\": [\n", ":3:1: "},
      {"{\n\t\"objects\": [],\n  \"x\": tru }", ":3:11: "},
      {"\xef\xbb\xbf{\"objects\": []} extra", ":1:17: "},  // the mark takes no column
      {"{\"objects\": [{\"name\": \"Caf\xc3\xa9 \xe2\x98\x95\" x}]}", ":1:32: "},
  };
  TempFolder folder;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new name and file for every case, Syntax1 to Syntax6, so that no case can meet an entry
    // added by an earlier one.
    const std::string name = "Syntax" + std::to_string(++n);
    const auto file = folder / (name + ".json");
    TempFolder::Write(file, c.text);
    // Adding the file to the list lets it be loaded by name although it lies outside the content
    // folder.
    runtime.sceneList().Add(name, file);
    log.Clear();
    // An immediate load fails within the call, so the message can be read without running a frame.
    EXPECT_FALSE(runtime.LoadSceneImmediately(name));
    EXPECT_THAT(runtime.lastLoadError(), StartsWith(file.string() + c.place + "not valid JSON"));
  }
  EXPECT_EQ(runtime.activeScene().name(), "First");
}

TEST_F(SceneFileErrorTest, WrongValuesAreNamedByTheirFieldForEveryKindOfField) {
  struct Case {
    const char* component;  // JSON members added to {"type": "Probe"}
    const char* message;    // after "test.json at /objects/1/components/0"
  };
  // The place ends at the field; faults deeper inside are told in words, with positions counted
  // from 0, so "item 1" is the second item. 3000000000 is a whole number but exceeds the signed
  // 32-bit limit of 2147483647, hence "out of range" and not "expected a whole number". The object
  // "Plain" has no components, which is what the partner case relies on. The entries that aim at
  // it with a wrong Probe method or argument report that fault and not the absent Probe.
  const Case cases[] = {
      {R"("count": 2.5)", "/count: expected a whole number"},
      {R"("count": "3")", "/count: expected a whole number"},
      {R"("count": 3000000000)", "/count: integer out of range"},
      {R"("small": 300)", "/small: integer out of range"},
      {R"("positive": -1)", "/positive: integer out of range"},
      {R"("mood": 1.5)", "/mood: expected a whole number"},
      {R"("flag": 1)", "/flag: expected true or false"},
      {R"("label": 5)", "/label: expected a text in double quotes"},
      {R"("speed": "fast")", "/speed: expected a number"},
      {R"("weight": null)", "/weight: expected a number"},
      {R"("size2": [1, 2, 3])", "/size2: expected an array of 2 numbers"},
      {R"("offset": [1, 2])", "/offset: expected an array of 3 numbers"},
      {R"("tint": [1, 2, 3, "a"])", "/tint: expected an array of 4 numbers"},
      {R"("turn": "90")", "/turn: expected an array of 3 numbers"},
      {R"("numbers": [1, "x"])", "/numbers: item 1: expected a whole number"},
      {R"("words": "a")", "/words: expected a list"},
      {R"("target": "plain")", R"(/target: expected {"ref": "<id>"} or null)"},
      {R"("target": {"ref": 5})", R"(/target: expected {"ref": "<id>"} or null)"},
      {R"("partner": {"ref": "plain"})", "/partner: object 'Plain' has no Probe"},
      {R"("targets": [null, {"ref": "nobody"}])",
       R"(/targets: item 1: no object with id "nobody")"},
      {R"("onPoke": {})", "/onPoke: expected a list of {target, component, method, argument}"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Probe", "method": "Jump"}])",
       R"(/onPoke: entry 0: Probe has no method "Jump")"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Probx", "method": "Ping"}])",
       R"(/onPoke: entry 0: unknown component type "Probx")"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Probe", "method": "SetCount"}])",
       "/onPoke: entry 0: Probe.SetCount needs an argument (int)"},
      {R"("onPoke": [{"target": {"ref": "ghost"}, "component": "Probe", "method": "Ping"}])",
       R"(/onPoke: entry 0: no object with id "ghost")"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Probe", "method": "Ping",
                      "args": 1}])",
       R"(/onPoke: entry 0: unknown key "args")"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Object", "method": "Destroy"}])",
       R"(/onPoke: entry 0: Object has no method "Destroy")"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Object", "method": "SetActive"}])",
       "/onPoke: entry 0: Object.SetActive needs an argument (bool)"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Object", "method": "SetActive",
                      "argument": 0}])",
       "/onPoke: entry 0: Object.SetActive argument: expected true or false"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Probe", "method": "SetCount",
                      "argument": "many"}])",
       "/onPoke: entry 0: Probe.SetCount argument: expected a whole number"},
      {R"("onPoke": [{"target": {"ref": "plain"}, "component": "Probe", "method": "Aim",
                      "argument": {"ref": "ghost"}}])",
       R"(/onPoke: entry 0: Probe.Aim argument: no object with id "ghost")"},
      {R"("enabled": "no")", "/enabled: expected true or false"},
      {R"("sped": 1)", R"(/sped: Probe has no field "sped")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    // "Plain" comes first and "Bad" second, which is why every expected place starts with
    // /objects/1. The case's members are added after the type of the only component.
    const std::string text = std::string(R"({"objects": [{"id": "plain", "name": "Plain"},
      {"name": "Bad", "components": [{"type": "Probe", )") +
                             c.component + "}]}]}";
    std::string error;
    auto data = ParseScene(text, error);  // checks names and shapes
    // Null means the first stage already filled in the error. Otherwise the fault must show when
    // the values are applied, and the message is taken from the runtime; both stages word the
    // place alike, so one comparison serves both.
    if (data) {
      EXPECT_FALSE(runtime.LoadSceneData(data));  // checks values
      error = runtime.lastLoadError();
    }
    EXPECT_EQ(error, std::string("test.json at /objects/1/components/0") + c.message);
    EXPECT_EQ(runtime.activeScene().name(), "First");
  }
  // No frame ran in this test, so a single recorded step would mean that a failed load had
  // created, disabled or destroyed something.
  EXPECT_THAT(TakeSteps(), ::testing::IsEmpty());
}

TEST_F(SceneFileErrorTest, BadObjectsAreNamedByTheirPlace) {
  struct Case {
    const char* objects;
    const char* message;
  };
  // Places follow the JSON from the root, with list positions counted from 0: /objects/0/at/1 is
  // the second placement of the first object. A repeated id is reported where it appears again,
  // and the message also gives the place of its first use. Overrides are addressed by component
  // type, as in /override/Probe/speed. A prefab is given by name, so one that climbs out of the
  // folder with ".." is refused before it is looked for.
  const Case cases[] = {
      {R"([{"name": "A", "colour": 1}])",
       R"(test.json at /objects/0/colour: unknown key "colour")"},
      {R"([{"name": 5}])", "test.json at /objects/0/name: expected a text"},
      {R"([{"active": "yes"}])", "test.json at /objects/0/active: expected true or false"},
      {R"([{"position": [1, 2]}])", "test.json at /objects/0/position: expected [x, y, z]"},
      {R"([{"children": [{"scale": "big"}]}])",
       "test.json at /objects/0/children/0/scale: expected [x, y, z]"},
      {R"([{"components": {}}])",
       "test.json at /objects/0/components: expected a list of components"},
      {R"([{"components": [{"speed": 1}]}])",
       R"(test.json at /objects/0/components/0: a component is an object with a "type")"},
      {R"([{"id": "a"}, {"children": [{"id": "a"}]}])",
       R"(test.json at /objects/1/children/0: id "a" is already used at test.json at /objects/0)"},
      {R"([{"override": {}}])", R"(test.json at /objects/0/override: "override" needs a "prefab")"},
      {R"([{"prefab": "Pair", "override": {"Inert": {"value": 1}}}])",
       R"(test.json at /objects/0/override/Inert: prefab "Pair" has no Inert)"},
      {R"([{"prefab": "Pair", "override": {"Probe": {"sped": 1}}}])",
       R"(test.json at /objects/0/override/Probe/sped: Probe has no field "sped")"},
      {R"([{"prefab": "Pair", "override": {"Probe": {"speed": "x"}}}])",
       "test.json at /objects/0/override/Probe/speed: expected a number"},
      {R"([{"prefab": "../First"}])",
       R"(test.json at /objects/0/prefab: "../First" is not a prefab name)"},
      {R"([{"prefab": "Pair", "at": [[0, 0, 1], [0, 0]]}])",
       "test.json at /objects/0/at/1: expected [x, y, z]"},
      {R"([{"grid": {"rows": ["x"], "cells": {}}}])",
       R"(test.json at /objects/0/grid/rows/0: no cell "x" in cells)"},
      {R"({})", "test.json at /objects: expected a list of objects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    std::string error;
    auto data = ParseScene(std::string(R"({"objects": )") + c.objects + "}", error);
    // As with field values, some faults show while parsing and others only when the data is
    // loaded.
    if (data) {
      EXPECT_FALSE(runtime.LoadSceneData(data));
      error = runtime.lastLoadError();
    }
    EXPECT_EQ(error, c.message);
  }
  std::string error;
  // The remaining cases concern the top level of the file, which the loop cannot reach because it
  // supplies only the value of "objects". Each call replaces the text in error.
  EXPECT_EQ(ParseScene(R"({"objects": [], "lights": 1})", error), nullptr);
  EXPECT_EQ(error, R"(test.json at /lights: unknown key "lights")");
  EXPECT_EQ(ParseScene(R"({"settings": 1, "objects": []})", error), nullptr);
  EXPECT_EQ(error, "test.json at /settings: expected an object");
  // A fault in the outermost value itself has the place "/".
  EXPECT_EQ(ParseScene(R"([])", error), nullptr);
  EXPECT_EQ(error, R"(test.json at /: a scene file is an object with "objects")");
  EXPECT_EQ(runtime.activeScene().name(), "First");
}

}  // namespace
}  // namespace engine::coretest
