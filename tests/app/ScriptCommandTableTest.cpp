/*
 * Holds the script commands to three promises: the documentation and the command table name the
 * same set, bad lines are refused with helpful text, and a recording hears only of certain
 * commands. The first test reads the documentation from the source tree. The others run single
 * lines against a runtime without a loaded scene, through ScriptRunner, which uses the stepper to
 * advance frames.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/HeadlessStepper.h"
#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"

namespace app {
namespace {

/// The commands the script documentation's tables list: the first word of each command
/// written in backquotes in the first cell of a table row.
std::set<std::string> DocumentedCommands() {
  // A missing file is recorded as a failure but does not stop the function; it then returns an
  // empty set and the comparison fails too.
  std::ifstream in(std::filesystem::path(KESTREL_TESTS_DIR) / "../docs/script-format.md");
  EXPECT_TRUE(in) << "docs/script-format.md is missing";
  std::set<std::string> names;
  // Captures the leading lowercase word and skips the rest up to the closing backquote, so `wait
  // N` gives "wait".
  const std::regex code("`([a-z]+)[^`]*`");
  for (std::string line; std::getline(in, line);) {
    // Skips prose, heading rows and separator rows, since only command rows start with a bar, a
    // space and a backquote.
    if (line.rfind("| `", 0) != 0) continue;
    // Takes the text between the first bar and the next " |". Searching from 1 passes over the
    // opening bar. A space before a bar inside a command would cut the cell short.
    const std::string cell = line.substr(1, line.find(" |", 1));
    for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it)
      names.insert((*it)[1]);
  }
  return names;
}

TEST(ScriptCommandTable, TheDocumentationListsEveryCommandAndNoOther) {
  const auto names = ScriptRunner::CommandNames();
  // The set drops repeats, so a smaller size than the list reveals a command entered twice.
  const std::set<std::string> table(names.begin(), names.end());
  EXPECT_EQ(table.size(), names.size()) << "a command is in the table twice";
  EXPECT_EQ(DocumentedCommands(), table);
}

class ScriptCommandRunTest : public ::testing::Test {
 protected:
  // runner and stepper take the runtime in their constructors, so it has to stay declared before
  // them.
  ScriptCommandRunTest() : runner(runtime, nullptr), stepper(runtime, nullptr, 1.0 / 60, {}) {
    runtime.SetInputSource(&runner);
  }
  // Members are destroyed in reverse order, runner before runtime. Clearing the source first keeps
  // the runtime from holding a pointer to a destroyed runner.
  ~ScriptCommandRunTest() override { runtime.SetInputSource(nullptr); }

  engine::Runtime runtime;
  ScriptRunner runner;
  HeadlessStepper stepper;
};

TEST_F(ScriptCommandRunTest, UnknownCommandsAndMissingWordsAreRefusedWithTheUsage) {
  struct Case {
    const char* script;
    const char* error;
  };
  // These faults are found when the text is loaded, before anything runs, and the message gives
  // file and line. The usage faults below go through ExecuteText and start directly with the
  // message.
  const Case cases[] = {
      {"wait 1\njump 3\n", "t.script:2: unknown command \"jump\""},
      {"say \"open\n", "t.script:1: a quote is not closed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(runner.LoadText(c.script, "t.script", error));
    EXPECT_EQ(error, c.error);
  }
  const Case usages[] = {
      {"wait", "usage: wait N | wait 2.5s"},
      {"tap 3", "usage: tap X Y"},
      {"set First.active", "usage: set FIELD-PATH VALUE"},
      {"pref int key", "usage: pref int|float|string KEY VALUE"},
      {"until log", "usage: until log \"TEXT\""},
      {"hold", "usage: hold KEY"},
      {"hold Sideways", "unknown key \"Sideways\""},
      {"swipe around", "swipe up|down|left|right"},
      {"click Button", "click is not available in this build"},
  };
  for (const auto& c : usages) {
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(runner.ExecuteText(c.script, stepper, error));
    // rfind from position 0 can match only at the very start, so the message must begin with the
    // expected text but may go on after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST_F(ScriptCommandRunTest, OnlyCommandsThatChangeTheRunOutsideInputAreToldToARecording) {
  std::vector<std::string> told;
  // The words arrive with their quotes still on, so joining them with spaces gives back a line
  // that can be run again.
  runner.SetWorldListener([&](const ScriptLine& line) {
    std::string text;
    for (const auto& w : line.words) text += (text.empty() ? "" : " ") + w;
    told.push_back(text);
  });
  for (const char* line : {"wait 2", "press Left", "hold Right", "release Right", "focus lost",
                           "timescale 0.5", "pref string \"a key\" \"a text\"",
                           "expect pref "
                           "\"a key\" = \"a text\"",
                           "dump First.active", "quit"}) {
    std::string error;
    EXPECT_TRUE(runner.ExecuteText(line, stepper, error)) << line << ": " << error;
  }
  // Key and focus changes are left out here; a replay has entry kinds of its own for them.
  // Waiting, checking, dumping and quitting are not told either.
  EXPECT_EQ(told, (std::vector<std::string>{"timescale 0.5", "pref string \"a key\" \"a text\""}));
  // "wait 2" accounts for two of these frames, so one of the other lines runs a frame as well.
  EXPECT_EQ(runtime.time().frameCount, 3u);
  EXPECT_FLOAT_EQ(runtime.time().timeScale, 0.5f);
  EXPECT_TRUE(runner.quitRequested());
}

}  // namespace
}  // namespace app
