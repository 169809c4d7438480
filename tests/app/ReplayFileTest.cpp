/*
 * Checks the text form of a recorded run: writing it, reading it back and refusing damaged input.
 * One sample run feeds both tests. The first sends it through ToText and Parse and compares the
 * two ends; the second changes one piece of that text at a time and expects Parse to fail with a
 * message about that piece. The edits search for exact words of the written text, so a change of
 * format or of the sample has to be followed there.
 */
#include "app/ReplayFile.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Entries are added in rising frame order and frame 1 has a frame time, because Parse refuses a
// text that breaks either rule. Later frames may lack one, as frames 2, 4 and 5 do.
ReplayFile Sample() {
  ReplayFile file;
  file.seed = 42;
  file.scene = "Main Menu";
  file.ads = "0.25";
  file.adLoadSeconds = 1.5f;
  // The inner quotes have to be escaped in the text and restored on reading, as do the quotes and
  // line breaks in prefs below.
  file.connectivityMarker = "Example \"Domain\"";
  file.adOverlay = true;
  file.screen = {1080, 1920};
  // Too large for a double to hold exactly: near this value doubles lie 128 apart, so reading it
  // as floating point would lose the final 123.
  file.clockTicks = 639'000'000'000'000'123;
  file.prefs = "{\n  \"Coin1\": 10,\n  \"name\": \"a\\\"b\"\n}\n";
  file.dumps = {"herolevel1.transform.position.z"};
  using Kind = ReplayFile::Entry::Kind;
  // The returned reference points into the vector and may dangle after the next add, so each use
  // below stays within one statement.
  auto add = [&](uint64_t frame, Kind kind) -> ReplayFile::Entry& {
    file.entries.push_back({});
    file.entries.back().frame = frame;
    file.entries.back().kind = kind;
    return file.entries.back();
  };
  add(1, Kind::Command).command = "clock +3m";
  // 1/60 has no finite binary or decimal form. The exact comparison after reading therefore needs
  // enough digits in the text.
  add(1, Kind::FrameTime).seconds = 1.0 / 60.0;
  add(2, Kind::Input).input = {engine::InputEvent::Kind::KeyDown, engine::Key::Left};
  add(3, Kind::Input).input = {
      engine::InputEvent::Kind::TouchMove, engine::Key::None, 1, {0.1f, 959.99f}};
  add(3, Kind::FrameTime).seconds = 0.0213;
  // For a focus entry true means lost and is written as "4 focus lost"; for the ad entry below
  // false is written as "5 ad skip".
  add(4, Kind::Focus).flag = true;
  add(4, Kind::Screen).size = {960, 540};
  add(5, Kind::Ad).flag = false;
  add(5, Kind::Command).command = "click \"Play Again\"";
  file.endFrame = 9;
  return file;
}

TEST(ReplayFileTest, TextReadsBackAsTheSameRun) {
  const ReplayFile file = Sample();
  ReplayFile back;
  std::string error;
  ASSERT_TRUE(back.Parse(file.ToText(), "a.replay", error)) << error;
  // Equal texts cover what ToText writes, but would not notice a field that is left out both
  // times. The checks on single fields below close that gap.
  EXPECT_EQ(back.ToText(), file.ToText());
  EXPECT_EQ(back.prefs, file.prefs);
  EXPECT_EQ(back.connectivityMarker, file.connectivityMarker);
  // The sample leaves this unset, and it must come back unset rather than as some value.
  EXPECT_FALSE(back.connectivityUrl);
  EXPECT_EQ(back.clockTicks, file.clockTicks);
  ASSERT_EQ(back.entries.size(), file.entries.size());
  EXPECT_EQ(back.entries[1].seconds, 1.0 / 60.0);
  EXPECT_EQ(back.entries[3].input, file.entries[3].input);
  EXPECT_EQ(back.entries[8].command, "click \"Play Again\"");
  EXPECT_EQ(back.endFrame, 9u);
}

TEST(ReplayFileTest, DamagedAndForeignTextsAreRefusedSayingWhere) {
  const std::string good = Sample().ToText();
  // Changes the first occurrence only. If the searched words are not in the text, find gives npos
  // and replace throws, so an outdated case fails loudly instead of testing the undamaged text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "a.replay is not a Kestrel Run replay"},
      {"{\"objects\": []}\n", "a.replay is not a Kestrel Run replay"},
      {"kestrel-replay 2\n", "a.replay is not a Kestrel Run replay"},
      {good.substr(0, good.find("\nend ")), "there is no \"end\" line"},
      {replaced("seed 42", "seed many"), "a.replay:2: seed takes a whole number"},
      {replaced("2 input key-down Left", "2 input key-down Sideways"), "unknown key \"Sideways\""},
      {replaced("2 input key-down Left", "2 input key-sideways Left"), "unknown input event"},
      {replaced("4 focus lost", "4 focus maybe"), "focus takes lost or gained"},
      {replaced("4 focus lost", "1 focus lost"), "frame 1 comes after frame 3"},
      {replaced("4 screen 960 540", "4 screen 0 540"), "screen takes a width and a height"},
      {replaced("5 ad skip", "5 ad watched"), "ad takes complete or skip"},
      {replaced("1 dt ", "2 dt "), "the first frame has no frame time"},
      {replaced("3 dt 0.0213", "3 dt nan"), "dt takes a frame time"},
      {replaced("3 dt 0.0213", "3 dt -1"), "dt takes a frame time"},
      {replaced("3 input touch-move 1 0.1", "3 input touch-move 1 inf"), "finite numbers"},
      {replaced("5 command \"click", "5 command click"), "command takes a script line"},
      {replaced("5 command \"click \\\"Play Again\\\"\"", "5 command \"screenshot /tmp/x.png\""),
       "\"screenshot\" is not a command a replay repeats"},
      {replaced("end 9", "end 2"), "the run ends before its last entry"},
      {replaced("end 9", "end 9\n9 focus lost"), "nothing may follow the \"end\" line"},
      {replaced("clock 639", "clock -639"), "clock takes the start time"},
      {replaced("scene \"Main Menu\"", "scene \"\""), "names no first scene"},
      {replaced("prefs \"{", "prefs {"), "prefs takes a text in double quotes"},
      {replaced("seed 42", "flavour mint"), "a.replay:2: unknown line \"flavour\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(file.Parse(c.text, "a.replay", error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace app
