// When the runtime writes the preferences: on a scene load, on focus loss, when the game quits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine::coretest {
namespace {

using kestrel::test::TempFolder;

class RuntimePreferencesTest : public CoreTest {
 protected:
  // The fixture's configuration names no data folder, so the temporary one is set here; the last
  // test leaves it out on purpose.
  RuntimeConfig Config() const {
    RuntimeConfig config = FixtureConfig();
    config.dataDir = folder.path();
    return config;
  }
  /// What the file holds now, read without a runtime (so nothing is written back).
  int32_t OnDisk(std::string_view key) const {
    // Opens the file anew on each call and answers -1 when the key or the file is missing, a value
    // the tests never store.
    Preferences disk;
    disk.Open(folder / "prefs.json");
    return disk.GetInt(key, -1);
  }
  TempFolder folder;
};

TEST_F(RuntimePreferencesTest, ChangesReachTheDiskAtEachFlushPointAndTheNextRuntimeReadsThem) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, ScriptedInput&)> flush;
  };
  const Case cases[] = {
      {"scene load at the end of a frame",
       [](Runtime& r, ScriptedInput&) {
         r.LoadScene("Second");
         r.Frame(kDt);
       }},
      {"background scene load",
       [](Runtime& r, ScriptedInput&) {
         r.LoadSceneAsync("Second");
         r.Frame(kDt);
       }},
      {"immediate scene load",
       [](Runtime& r, ScriptedInput&) { r.LoadSceneImmediately("Second"); }},
      {"focus lost",
       [](Runtime& r, ScriptedInput& input) {
         input.Next([](InputState&, std::vector<bool>& focus) { focus = {true}; });
         r.Frame(kDt);
       }},
      {"shutdown", [](Runtime& r, ScriptedInput&) { r.Shutdown(); }},
      {"forced write", [](Runtime& r, ScriptedInput&) { r.prefs().Save(); }},
  };
  // Goes up by one per row, so a value left on disk by the row before cannot pass for this row's
  // write.
  int32_t value = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++value;
    {
      Runtime runtime{Config()};
      ScriptedInput input;
      runtime.SetInputSource(&input);
      // Has to come before SetInt: a scene load is itself a flush point and would write the value
      // too early.
      ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
      runtime.prefs().SetInt("count", value);
      runtime.Frame(kDt);  // a frame alone is too soon for the timed write
      // Before the flush the disk still holds the last row's value: no file and so -1 in the first
      // row, 1 in the second.
      EXPECT_EQ(OnDisk("count"), value == 1 ? -1 : value - 1);
      c.flush(runtime, input);
      // Read while the runtime is still alive, so the write made when it is destroyed cannot be
      // what put the value there.
      EXPECT_EQ(OnDisk("count"), value);
      // The input is declared after the runtime and is destroyed first, so the runtime must let go
      // of it here.
      runtime.SetInputSource(nullptr);
    }
    Runtime next{Config()};
    EXPECT_EQ(next.prefs().GetInt("count"), value);
  }
}

TEST_F(RuntimePreferencesTest, TheGameQuittingWritesEverything) {
  {
    // The block ends the runtime's life before the next one opens the same file, leaving its
    // destructor as the only chance to write.
    Runtime runtime{Config()};
    runtime.prefs().SetInt("levelReached", 3);
    runtime.prefs().SetFloat("HighestScore", 12.4f);
    runtime.prefs().SetString("nextEnergyTime", "12/23/2026 3:04:05 PM");
  }  // quitting without a frame or an explicit shutdown
  Runtime next{Config()};
  EXPECT_EQ(next.prefs().GetInt("levelReached"), 3);
  EXPECT_EQ(next.prefs().GetFloat("HighestScore"), 12.4f);
  EXPECT_EQ(next.prefs().GetString("nextEnergyTime"), "12/23/2026 3:04:05 PM");
}

TEST_F(RuntimePreferencesTest, ADamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
  // Cut off in the middle of a string, so it cannot be parsed as JSON.
  const std::string damaged = "{\"format\": \"kestrel-run-pref";
  TempFolder::Write(folder / "prefs.json", damaged);
  {
    Runtime runtime{Config()};
    // Building the runtime must log exactly one line, the warning about this file.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].channel, LogChannel::Engine);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains((folder / "prefs.json").string() + " is not valid JSON"));
    EXPECT_EQ(runtime.prefs().GetInt("totalEnergy", 10), 10);
    // Nothing is salvaged from the broken text, not even the key that could still be read.
    EXPECT_FALSE(runtime.prefs().HasKey("format"));
    runtime.prefs().SetInt("totalEnergy", 9);
    // The load flushes the new value into a fresh prefs.json, which the next runtime then reads.
    ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
  }
  // The damaged text is kept byte for byte under a numbered name, so the fresh file does not
  // overwrite it.
  EXPECT_EQ(TempFolder::Read(folder / "prefs.json.damaged-1"), damaged);
  Runtime next{Config()};
  EXPECT_EQ(next.prefs().GetInt("totalEnergy"), 9);
  EXPECT_EQ(log.entries().size(), 1u);  // the good file opens quietly
}

TEST_F(RuntimePreferencesTest, WithoutADataFolderNothingIsWritten) {
  {
    Runtime runtime{FixtureConfig()};
    runtime.prefs().SetInt("count", 1);
    ASSERT_TRUE(runtime.LoadSceneImmediately("First"));
    EXPECT_EQ(runtime.prefs().GetInt("count"), 1);
    // The load's flush clears the changed mark even with no folder to write to, while the value
    // stays readable in memory.
    EXPECT_FALSE(runtime.prefs().Dirty());
  }
  // Checked after the runtime is gone, so a write on quitting would show up as well.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace engine::coretest
