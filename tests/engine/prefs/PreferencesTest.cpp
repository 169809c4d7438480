/*
 * Exercises a typed key-value store that holds ints, floats and strings and keeps them in a file.
 * The tests change values through the setters, let Save or a timed Tick write them, then open the
 * same path in another Preferences to see what reached the disk. Dirty tells whether changes still
 * wait to be written. Tick takes the time as an argument, so the tests choose the clock and never
 * sleep. The last part swaps environment variables to check the default data folder.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "prefs.json"; }
  TempFolder folder_;
};

// Comparing bit patterns catches a lost sign: == treats -0.0f and 0.0f as equal.
uint32_t Bits(float value) {
  return std::bit_cast<uint32_t>(value);
}

TEST_F(PreferencesTest, ValuesSurviveARestart) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Edge values: 1e-45f rounds to the smallest subnormal, 16777217 is 2^24 + 1 and so becomes
  // 16777216, and the infinities have no JSON number form.
  const float floats[] = {
      12.4f,       3.0f, -0.0f, 0.1f, 1e-45f, std::numeric_limits<float>::max(), -1.17549435e-38f,
      16777217.0f, kInf, -kInf};
  std::mt19937 generator(7);
  std::vector<float> randomFloats;
  while (randomFloats.size() < 500) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(generator()));
    // Random bits can also form NaN or infinity; dropping them is why the loop counts kept values
    // rather than draws.
    if (std::isfinite(value)) randomFloats.push_back(value);
  }
  const std::string text = "12/23/2026 3:04:05 PM \"quoted\" \\ \n\t é ✓";
  {
    // The block destroys this store before the second one opens, so values can pass between them
    // only through the file.
    Preferences first;
    ASSERT_TRUE(first.Open(File()));
    first.SetInt("int3", 3);
    first.SetFloat("float3", 3.0f);
    first.SetInt("min", INT32_MIN);
    first.SetInt("max", INT32_MAX);
    first.SetString("text", text);
    first.SetString("empty", "");
    first.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < std::size(floats); ++i)
      first.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < randomFloats.size(); ++i)
      first.SetFloat("r" + std::to_string(i), randomFloats[i]);
    ASSERT_TRUE(first.Save());
    EXPECT_FALSE(first.Dirty());
  }
  Preferences second;
  ASSERT_TRUE(second.Open(File()));
  EXPECT_EQ(second.GetInt("int3"), 3);
  EXPECT_EQ(Bits(second.GetFloat("float3", -1.0f)), Bits(3.0f));
  // An int 3 is not a float 3 and the other way round.
  EXPECT_EQ(second.GetFloat("int3", -1.0f), -1.0f);
  EXPECT_EQ(second.GetInt("float3", -1), -1);
  EXPECT_EQ(second.GetInt("min"), INT32_MIN);
  EXPECT_EQ(second.GetInt("max"), INT32_MAX);
  EXPECT_EQ(second.GetString("text"), text);
  // HasKey tells a stored empty string from an absent key, and the fallback below must not replace
  // it.
  EXPECT_TRUE(second.HasKey("empty"));
  EXPECT_EQ(second.GetString("empty", "fallback"), "");
  EXPECT_TRUE(std::isnan(second.GetFloat("nan")));
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(Bits(second.GetFloat("f" + std::to_string(i))), Bits(floats[i])) << floats[i];
  for (size_t i = 0; i < randomFloats.size(); ++i)
    ASSERT_EQ(Bits(second.GetFloat("r" + std::to_string(i))), Bits(randomFloats[i]))
        << randomFloats[i];
}

TEST_F(PreferencesTest, ReadsGiveTheDefaultForAbsentKeysAndOtherTypes) {
  Preferences prefs;
  EXPECT_EQ(prefs.GetInt("totalEnergy", 10), 10);
  EXPECT_EQ(prefs.GetInt("totalEnergy"), 0);
  EXPECT_EQ(prefs.GetFloat("HighestScore"), 0.0f);
  EXPECT_EQ(prefs.GetString("nextEnergyTime"), "");
  prefs.SetInt("count", 5);
  // A read of another type gives the caller's default, 2.5, and does not convert the stored 5 to
  // 5.0.
  EXPECT_EQ(prefs.GetFloat("count", 2.5f), 2.5f);
  EXPECT_EQ(prefs.GetString("count", "x"), "x");
  EXPECT_EQ(prefs.GetInt("count", 9), 5);
  // A write of another type replaces the value and its type.
  prefs.SetString("count", "five");
  EXPECT_EQ(prefs.GetInt("count", 9), 9);
  EXPECT_EQ(prefs.GetString("count"), "five");
  prefs.SetFloat("count", 0.5f);
  EXPECT_EQ(prefs.GetFloat("count"), 0.5f);
  EXPECT_EQ(prefs.GetString("count", "x"), "x");
}

TEST_F(PreferencesTest, TickWritesHalfASecondAfterTheFirstChange) {
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(File()));
  // Tick gives the store its current time, so the change below counts from 10.0 and is due at
  // 10.5.
  prefs.Tick(10.0);
  prefs.SetInt("count", 1);
  EXPECT_TRUE(prefs.Dirty());
  prefs.Tick(10.2);
  prefs.SetInt("count", 2);  // a burst of changes is one write
  prefs.Tick(10.4);
  EXPECT_FALSE(fs::exists(File()));
  // Still due at 10.5 although the value changed again after 10.2; if each change restarted the
  // wait, it would be 10.7.
  prefs.Tick(10.5);
  EXPECT_FALSE(prefs.Dirty());
  Preferences reader;
  reader.Open(File());
  EXPECT_EQ(reader.GetInt("count"), 2);

  // Unchanged values are no change.
  prefs.SetInt("count", 2);
  EXPECT_FALSE(prefs.Dirty());

  prefs.Tick(20.0);
  prefs.SetString("name", "x");
  prefs.Tick(20.49);
  EXPECT_TRUE(prefs.Dirty());
  prefs.Tick(20.51);
  EXPECT_FALSE(prefs.Dirty());
}

TEST_F(PreferencesTest, TickWritesAfterItsClockStartsOver) {
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(File()));
  prefs.Tick(100.0);
  prefs.SetInt("count", 1);
  // On the old clock the write was due at 100.5. A time that jumps back must begin a new wait, or
  // the change would stay unsaved until the clock passed 100 again.
  prefs.Tick(0.0);
  prefs.Tick(0.5);
  EXPECT_FALSE(prefs.Dirty());
}

TEST_F(PreferencesTest, SetsWithoutTicksNeverTouchTheDisk) {
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(File()));
  prefs.SetString("nextEnergyTime", "12/23/2026 3:04:05 PM");
  ASSERT_TRUE(prefs.Save());
  const std::string saved = TempFolder::Read(File());
  for (int frame = 0; frame < 1000; ++frame) {
    prefs.SetInt("totalEnergy", frame % 10);
    prefs.SetString("nextEnergyTime", frame % 2 ? "12/23/2026 3:04:05 PM" : "1/1/2027 12:00:00 AM");
  }
  EXPECT_EQ(TempFolder::Read(File()), saved);
  // The last frame is 999: it leaves totalEnergy at 9 and the time string as saved, so only the
  // int differs from the file.
  EXPECT_TRUE(prefs.Dirty());
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllPersist) {
  {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(File()));
    prefs.SetInt("a", 1);
    prefs.SetFloat("b", 2.0f);
    prefs.SetString("c", "3");
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.Dirty());
    prefs.DeleteKey("b");
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetFloat("b", 7.0f), 7.0f);
    ASSERT_TRUE(prefs.Save());
  }
  {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(File()));
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetString("c"), "3");
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.Dirty());
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(File()));
  EXPECT_TRUE(prefs.ToJson().empty());
}

TEST_F(PreferencesTest, FailedWriteIsReportedKeptAndRetried) {
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(File()));
  fs::create_directory(File());  // nothing can be renamed over a folder
  LogCapture log;
  prefs.Tick(1.0);
  prefs.SetInt("count", 4);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.Dirty());
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].channel, LogChannel::Engine);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("could not write " + File().string()));
  EXPECT_FALSE(fs::exists(folder_ / "prefs.json.tmp"));

  // Retried a second later; the same problem is not reported again.
  prefs.Tick(1.9);
  // The save failed at time 1.0, so 1.9 is too early; 2.0 tries again, fails, and moves the next
  // attempt to 3.0.
  prefs.Tick(2.0);
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_EQ(log.entries().size(), 1u);

  fs::remove(File());
  prefs.Tick(2.5);
  EXPECT_TRUE(prefs.Dirty());  // the next retry is not due yet
  prefs.Tick(3.0);
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_TRUE(log.Contains("written again"));
  Preferences reader;
  reader.Open(File());
  EXPECT_EQ(reader.GetInt("count"), 4);
}

TEST_F(PreferencesTest, WriteUnderAFileIsReported) {
  TempFolder::Write(folder_ / "blocker", "x");
  Preferences prefs;
  // Open succeeds even though the parent is a plain file; the problem shows only when Save tries
  // to create the folder.
  ASSERT_TRUE(prefs.Open(folder_ / "blocker" / "prefs.json"));
  prefs.SetInt("count", 1);
  LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("cannot create folder"));
  EXPECT_TRUE(prefs.Dirty());
}

TEST_F(PreferencesTest, SaveCreatesMissingFolders) {
  Preferences prefs;
  const fs::path nested = folder_ / "a" / "b" / "prefs.json";
  ASSERT_TRUE(prefs.Open(nested));
  prefs.SetInt("count", 2);
  ASSERT_TRUE(prefs.Save());
  Preferences reader;
  reader.Open(nested);
  EXPECT_EQ(reader.GetInt("count"), 2);
}

TEST_F(PreferencesTest, WithoutAFileTheStoreLivesInMemory) {
  Preferences prefs;
  prefs.SetInt("count", 3);
  prefs.Tick(5.0);
  // With no path there is nothing to write, yet Save returns true and clears the dirty state.
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_EQ(prefs.GetInt("count"), 3);
}

TEST_F(PreferencesTest, ToJsonShowsEveryEntry) {
  Preferences prefs;
  prefs.SetInt("count", 3);
  prefs.SetFloat("HighestScore", 12.4f);
  prefs.SetFloat("whole", 3.0f);
  prefs.SetFloat("nan", std::nanf(""));
  prefs.SetString("LastChestOpen", "639012345678901234");
  // Keys come out in byte order, capitals first. 12.4f prints as 12.4, not as its widened double
  // 12.399999618530273; 3.0 keeps its fraction, which sets it apart from an int; NaN becomes a
  // string because JSON has no such number.
  EXPECT_EQ(prefs.ToJson().dump(),
            R"({"HighestScore":12.4,"LastChestOpen":"639012345678901234","count":3,)"
            R"("nan":"NaN","whole":3.0})");
}

// Sets one environment variable, or unsets it for a null value, and puts the earlier state back on
// destruction. The change is visible to the whole process while the object lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the setenv or unsetenv below may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object, as the literals used here do.
  const char* name_;
  // Empty means the variable was unset, which differs from being set to "".
  std::optional<std::string> previous_;
};

TEST(PreferencesDataDirTest, FollowsXdgDataHomeThenHome) {
  {
    ScopedEnvironment xdg("XDG_DATA_HOME", "/data/home");
    ScopedEnvironment home("HOME", "/home/runner");
    EXPECT_EQ(Preferences::DefaultDataDir(), fs::path("/data/home/kestrel-run"));
  }
  // An empty or relative value counts as if it were unset, so the folder falls back to the one
  // under HOME.
  for (const char* ignored : {"", "relative/dir"}) {
    ScopedEnvironment xdg("XDG_DATA_HOME", ignored);
    ScopedEnvironment home("HOME", "/home/runner");
    EXPECT_EQ(Preferences::DefaultDataDir(), fs::path("/home/runner/.local/share/kestrel-run"));
  }
  ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
  ScopedEnvironment home("HOME", "/home/runner");
  EXPECT_EQ(Preferences::DefaultDataDir(), fs::path("/home/runner/.local/share/kestrel-run"));
}

}  // namespace
}  // namespace engine
