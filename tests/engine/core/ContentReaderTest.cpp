// The content reader: what it accepts, and the one message it gives for what it does not.
#include "engine/core/ContentReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace engine {
namespace {

using nlohmann::json;
using Range = ContentReader::Range;

// Gives Choice an enum to map words onto; one row below lists both values, others only Sine.
enum class Wave { Sine, Square };

TEST(ContentReaderTest, EachReadAcceptsItsValuesAndNamesThePlaceOfABadOne) {
  // Runs each read on a reader of its own and compares the whole message, so a change to the
  // wording or to the place text fails here. The values that were read are not checked; the next
  // test does that.
  struct Case {
    const char* document;
    // The rows are generic lambdas called with a const ContentReader&, so a read used in the table
    // has to be const even though it records problems.
    std::function<void(const ContentReader&)> read;
    const char* message;  // empty: read without a problem
  };
  // The rows capture these targets by reference and share them, so a value read in one row is
  // still there in later ones.
  float f = 0.0f;
  double d = 0.0;
  int i = 0;
  bool b = false;
  std::string s;
  glm::vec2 v2{};
  glm::vec3 v3{};
  Wave w = Wave::Sine;
  // Above leaves its bound out and AtMost includes it: with Above(0).AtMost(64), 0 is refused and
  // 64 is read. Integer goes by the value, not the spelling, so 3.0 passes and 2.5 does not;
  // 3000000000 is too big for a 32-bit int and is refused instead of wrapped. Places are JSON
  // Pointers, where "/" in a key becomes ~1 and "~" becomes ~0, while the quoted key stays as
  // written. An escape character in a key comes out as the visible text \x1b.
  const Case cases[] = {
      {R"({"tempo": 120})", [&](auto& r) { r.Number("tempo", d, Range::Between(10, 400)); }, ""},
      {R"({"tempo": 4})", [&](auto& r) { r.Number("tempo", d, Range::Between(10, 400)); },
       "f.json at /tempo: expected a number from 10 to 400"},
      {R"({"tempo": "fast"})", [&](auto& r) { r.Number("tempo", f, {}, "expected beats"); },
       "f.json at /tempo: expected beats"},
      {R"({"step": 0})", [&](auto& r) { r.Number("step", f, Range::Above(0).AtMost(64)); },
       "f.json at /step: expected a number above 0 and at most 64"},
      {R"({"step": 64})", [&](auto& r) { r.Number("step", f, Range::Above(0).AtMost(64)); }, ""},
      {R"({"tail": -0.5})", [&](auto& r) { r.Number("tail", f, Range::AtLeast(0)); },
       "f.json at /tail: expected a number of at least 0"},
      {R"({"n": null})", [&](auto& r) { r.Number("n", f); }, "f.json at /n: expected a number"},
      {R"({"count": 3.0})", [&](auto& r) { r.Integer("count", i); }, ""},
      {R"({"count": 2.5})", [&](auto& r) { r.Integer("count", i); },
       "f.json at /count: expected a whole number"},
      {R"({"count": 3000000000})", [&](auto& r) { r.Integer("count", i); },
       "f.json at /count: expected a whole number"},
      {R"({"count": 18446744073709551615})", [&](auto& r) { r.Integer("count", i); },
       "f.json at /count: expected a whole number"},
      {R"({"count": -1})", [&](auto& r) { r.Integer("count", i, Range::AtLeast(0)); },
       "f.json at /count: expected a whole number of at least 0"},
      {R"({"loop": 1})", [&](auto& r) { r.Bool("loop", b); },
       "f.json at /loop: expected true or false"},
      {R"({"name": 5})", [&](auto& r) { r.Text("name", s); }, "f.json at /name: expected a text"},
      {R"({"at": [1, 2]})", [&](auto& r) { r.Vec3("at", v3); },
       "f.json at /at: expected [x, y, z]"},
      {R"({"at": [1, 2, "3"]})", [&](auto& r) { r.Vec3("at", v3); },
       "f.json at /at: expected [x, y, z]"},
      {R"({"size": [1, 2, 3]})", [&](auto& r) { r.Vec2("size", v2); },
       "f.json at /size: expected [x, y]"},
      {R"({"sky": "blue"})", [&](auto& r) { r.Colour("sky", v3); },
       "f.json at /sky: expected a colour of 3 or 4 numbers 0..1"},
      {R"({"sky": [1, 1]})", [&](auto& r) { r.Colour("sky", v3, "expected a sky colour"); },
       "f.json at /sky: expected a sky colour"},
      {R"({"wave": "organ"})",
       [&](auto& r) {
         // "organ" is a text but not one of the listed words, so the caller's own message is used.
         r.Choice("wave", w, {{"sine", Wave::Sine}, {"square", Wave::Square}}, "expected a wave");
       },
       "f.json at /wave: expected a wave"},
      {R"({"wave": 2})",
       [&](auto& r) {
         // A value of the wrong type gets the same message as an unlisted word.
         r.Choice("wave", w, {{"sine", Wave::Sine}}, "expected a wave");
       },
       "f.json at /wave: expected a wave"},
      {R"({"tempo": 1, "colour": 2})", [&](auto& r) { r.AllowedKeys({"tempo"}); },
       R"(f.json at /colour: unknown key "colour")"},
      {R"({"a/b~": 1})", [&](auto& r) { r.AllowedKeys({}); },
       R"(f.json at /a~1b~0: unknown key "a/b~")"},
      {"{\"\\u001b[0m\": 1}", [&](auto& r) { r.AllowedKeys({}); },
       R"(f.json at /\x1b[0m: unknown key "\x1b[0m")"},
      {R"({"states": 1})", [&](auto& r) { r.AllowedKeys({"layers"}, "belongs in a layer"); },
       "f.json at /states: belongs in a layer"},
      {R"({})", [&](auto& r) { r.Required("objects"); }, R"(f.json at /: missing "objects")"},
      {R"({})", [&](auto& r) { r.Member("tracks").ExpectArray("expected tracks"); },
       "f.json at /tracks: expected tracks"},
      {R"([])", [&](auto& r) { r.ExpectObject(); }, "f.json at /: expected an object"},
      {R"({"a": [0, 1, {"b": true}]})", [&](auto& r) { r.Member("a").Item(2).Member("b").Text(s); },
       "f.json at /a/2/b: expected a text"},
      {R"({"a": [0]})", [&](auto& r) { r.Member("a").Item(5).Member("b").ExpectObject(); },
       "f.json at /a/5/b: expected an object"},
      // Absent members keep their values; a shape check still wants them there.
      {R"({})",
       [&](auto& r) {
         r.Number("x", f);
         r.Integer("x", i);
         r.Bool("x", b);
         r.Text("x", s);
         r.Vec3("x", v3);
         r.Colour("x", v3);
         // The message "never" would show up in error() if Choice took an absent member for a
         // problem.
         r.Choice("x", w, {{"sine", Wave::Sine}}, "never");
       },
       ""},
  };
  for (const auto& c : cases) {
    // The rows share the expectations below, so a failure needs the document text to show which
    // row it came from.
    SCOPED_TRACE(c.document);
    const json document = json::parse(c.document);
    // The reader must be new for each row, because a recorded problem makes the reads that follow
    // it fail.
    ContentReader reader(document, "f.json");
    c.read(reader);
    EXPECT_EQ(reader.error(), c.message);
    // ok() and error() have to agree: the message is empty exactly when nothing went wrong.
    EXPECT_EQ(reader.ok(), std::string(c.message).empty());
  }
}

// The targets start out different from the values in the document, so a read that returned true
// without storing anything would be noticed.
TEST(ContentReaderTest, GoodValuesAreReadAndAbsentOnesKeepTheirDefault) {
  const json document = json::parse(R"({"speed": 1e300, "count": 7, "on": true, "name": "Hero",
    "one": 2, "at": [1, 2, 3], "size": [4, 5], "tint": [2, -1, 0.5, 0.3], "wave": "square"})");
  ContentReader r(document, "f.json");
  float speed = 0.0f, missing = 4.0f;
  int count = 0;
  bool on = false;
  std::string name;
  glm::vec3 one{}, at{}, tint{};
  glm::vec2 size{};
  Wave wave = Wave::Sine;
  EXPECT_TRUE(r.Number("speed", speed));
  // An absent member also returns true, so the result alone does not tell a caller whether the
  // value was there.
  EXPECT_TRUE(r.Number("nothing", missing));
  EXPECT_TRUE(r.Integer("count", count));
  EXPECT_TRUE(r.Bool("on", on));
  EXPECT_TRUE(r.Text("name", name));
  // A single number fills all three parts: 2 gives (2, 2, 2).
  EXPECT_TRUE(r.Vec3("one", one));
  EXPECT_TRUE(r.Vec3("at", at));
  EXPECT_TRUE(r.Vec2("size", size));
  // Colour clamps instead of refusing: 2 becomes 1 and -1 becomes 0.
  EXPECT_TRUE(r.Colour("tint", tint));
  EXPECT_TRUE(r.Choice("wave", wave, {{"sine", Wave::Sine}, {"square", Wave::Square}}, "?"));
  EXPECT_TRUE(r.ok()) << r.error();
  // A double holds 1e300, but float ends near 3.4e38, so the target becomes infinity and no
  // problem is reported.
  EXPECT_EQ(speed, std::numeric_limits<float>::infinity());  // past the float range
  EXPECT_EQ(missing, 4.0f);
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(on);
  EXPECT_EQ(name, "Hero");
  EXPECT_EQ(one, glm::vec3(2.0f));
  EXPECT_EQ(at, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(size, glm::vec2(4.0f, 5.0f));
  EXPECT_EQ(tint, glm::vec3(1.0f, 0.0f, 0.5f));  // kept within 0..1, alpha unused
  EXPECT_EQ(wave, Wave::Square);
}

// With default options one problem closes the reader: reads after it return false and leave their
// targets alone, so a caller may read on and look at the outcome once at the end.
TEST(ContentReaderTest, TheFirstProblemStopsTheReadingAndLaterReadsChangeNothing) {
  const json document = json::parse(R"({"a": "x", "b": "y", "c": 3, "list": [1, 2, 3],
    "name": "Hero", "on": true, "at": [1, 2, 3]})");
  ContentReader r(document, "f.json");
  float a = 1.0f, c = 1.0f;
  EXPECT_FALSE(r.Number("a", a));
  EXPECT_FALSE(r.Number("b", a));
  EXPECT_FALSE(r.Number("c", c));  // good, but not read any more
  std::string name = "unset";
  bool on = false;
  glm::vec3 at{0.0f};
  // The next three members are well formed, so false can only come from the earlier problem at /a.
  EXPECT_FALSE(r.Text("name", name));
  EXPECT_FALSE(r.Bool("on", on));
  EXPECT_FALSE(r.Vec3("at", at));
  EXPECT_EQ(name, "unset");
  EXPECT_FALSE(on);
  EXPECT_EQ(at, glm::vec3(0.0f));
  EXPECT_FALSE(r.AllowedKeys({}));
  EXPECT_FALSE(r.Member("list").ExpectObject());
  int items = 0;
  // The list itself is good, yet the callback must not run at all: a child reader shares the
  // failed state of the one it came from.
  EXPECT_FALSE(r.Member("list").ForEachItem([&](size_t, const ContentReader&) { ++items; }));
  EXPECT_EQ(items, 0);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(c, 1.0f);
  ASSERT_EQ(r.problems().size(), 1u);
  EXPECT_EQ(r.error(), "f.json at /a: expected a number");
}

TEST(ContentReaderTest, AListStopsAtItsFirstBadItem) {
  const json document = json::parse(R"([1, "two", "three", 4])");
  ContentReader r(document, "f.json");
  std::vector<float> read;
  r.ForEachItem([&](size_t, const ContentReader& item) {
    float value = 0.0f;
    // A failed read leaves value at 0, so without this test a bad item would add a 0 to the list.
    if (item.Number(value)) read.push_back(value);
  });
  // The 4 at the end is a good number; its absence shows that reading ended at index 1.
  EXPECT_EQ(read, std::vector<float>{1.0f});
  EXPECT_EQ(r.error(), "f.json at /1: expected a number");
}

TEST(ContentReaderTest, ContentWithDefaultsKeepsEveryProblemInItsOwnPlaceText) {
  // Turns "/fog/start" into "fog/start". The check for an empty pointer is needed because
  // substr(1) on an empty string throws.
  const auto relative = [](const std::string&, const std::string& pointer) {
    return pointer.empty() ? pointer : pointer.substr(1);
  };
  const json document = json::parse(R"({"fog": {"start": "near", "end": "far"}, "x": 1})");
  // allProblems keeps the reader going after a problem, so one pass reports all four below.
  ContentReader r(document, "scene.json", {.allProblems = true, .place = relative});
  float start = 5.0f, end = 9.0f;
  // A child reader adds its problems to the same list as its parent, which is why r.problems()
  // also holds those of fog.
  const ContentReader fog = r.Member("fog");
  EXPECT_FALSE(fog.Number("start", start));
  EXPECT_FALSE(fog.Number("end", end));
  r.AllowedKeys({"fog"}, "not a setting");
  r.Problem("looks odd");
  // Reading on does not mean storing: a bad value still leaves the default in place.
  EXPECT_EQ(start, 5.0f);
  EXPECT_EQ(end, 9.0f);
  // Problems stand in the order they were met. The last was raised on the root, where the place
  // text is empty, so the message has no colon in front.
  EXPECT_EQ(r.problems(),
            (std::vector<std::string>{"fog/start: expected a number", "fog/end: expected a number",
                                      "x: not a setting", "looks odd"}));
}

TEST(ContentReaderTest, PlacesNameTheFileTheReaderStandsIn) {
  const json scene = json::parse(R"({"objects": [{"prefab": "Coin"}]})");
  const json prefab = json::parse(R"({"components": [{"type": 1}]})");
  ContentReader r(scene, "scene.json");
  const ContentReader object = r.Member("objects").Item(0);
  // The number under "name" would fail as a text, but only "prefab" is read, so it causes no
  // problem.
  const json spelledOut = {{"prefab", "Coin"}, {"name", 3}};
  std::string name;
  // A copy read in the original's place, then the prefab's own file.
  EXPECT_TRUE(object.Standing(spelledOut).Text("prefab", name));
  // InFile starts a new place at the root of the other document, so /objects/0 does not appear in
  // the message below.
  const ContentReader body = object.InFile(prefab, "Coin.json");
  body.Member("components").Item(0).Member("type").Text(name);
  EXPECT_EQ(r.error(), "Coin.json at /components/0/type: expected a text");
  // The problem found through body already counts for object too, so a second report is refused
  // and not added.
  EXPECT_FALSE(object.Report("another message"));
  EXPECT_EQ(r.problems().size(), 1u);

  // With no file name the place starts at " at ", for a caller that puts the file in front.
  const json song = json::parse(R"({"tracks": [{}]})");
  ContentReader unnamed(song);
  // Required names the object that lacks the key, giving /tracks/0, not /tracks/0/instrument.
  unnamed.Member("tracks").Item(0).Required("instrument");
  EXPECT_EQ(unnamed.error(), R"( at /tracks/0: missing "instrument")");
}

TEST(ContentReaderTest, NestingIsMeasuredUpToTheLimitOnly) {
  // Only arrays and objects count as levels: [[1]] has two, and the number inside adds none.
  EXPECT_FALSE(ContentReader::DeeperThan(json::parse("[[1]]"), 2));
  EXPECT_EQ(ContentReader::DeeperThan(json::parse("[[[1]]]"), 2), "/0/0");
  // The root is level 1, the array level 2 and the object at index 1 level 3, so that object is
  // named and not the one inside it.
  EXPECT_EQ(ContentReader::DeeperThan(json::parse(R"({"a/b": [0, {"c": {}}]})"), 2), "/a~1b/1");
  // A bare value has no levels, so it passes even a limit of 0.
  EXPECT_FALSE(ContentReader::DeeperThan(json(5), 0));
}

TEST(ContentReaderTest, ParsedTextIsTheDocumentTheLibraryReads) {
  // Covers the largest unsigned 64-bit number, an escaped character, a repeated key and bare
  // values; each must come out as json::parse has it.
  for (const std::string text :
       {R"({"a": 1, "b": [true, null, -2, 18446744073709551615, 0.5, "x\u00e9"], "c": {}})",
        R"({"same": 1, "same": 2})", "[]", "[[], {}, [[1]]]", "7", R"("text")", "null"}) {
    SCOPED_TRACE(text);
    json out;
    std::string error;
    // The limit of 8 is well clear of these texts, whose deepest has three levels.
    ASSERT_TRUE(ContentReader::ParseText("f.json", text, out, error, 8)) << error;
    EXPECT_EQ(out, json::parse(text));
  }
  // At the limit a file reads; one level more names where it went deeper.
  json out;
  std::string error;
  EXPECT_TRUE(ContentReader::ParseText("f.json", "[[1]]", out, error, 2));
  EXPECT_FALSE(ContentReader::ParseText("f.json", R"({"k": [[1]]})", out, error, 2));
  EXPECT_EQ(error, "f.json at /k/0: nested deeper than 2 levels");
  // out still held [[1]] from the successful read above, so null shows that a failure clears it.
  EXPECT_TRUE(out.is_null());
  // Broken JSON is answered with false, not with an exception.
  EXPECT_FALSE(ContentReader::ParseText("f.json", "[1,", out, error, 2));
  EXPECT_TRUE(out.is_null());
}

}  // namespace
}  // namespace engine
