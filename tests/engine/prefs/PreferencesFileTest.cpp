#include "engine/prefs/PreferencesFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

namespace fs = std::filesystem;

class PreferencesFileTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "prefs.json"; }
  fs::path Aside(int n) const { return folder_ / ("prefs.json.damaged-" + std::to_string(n)); }
  TempFolder folder_;
};

TEST_F(PreferencesFileTest, FileSaysEachValuesType) {
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(File()));
  prefs.SetInt("count", 3);
  prefs.SetFloat("HighestScore", 12.4f);
  prefs.SetFloat("whole", 3.0f);
  prefs.SetFloat("infinite", -std::numeric_limits<float>::infinity());
  prefs.SetString("nextEnergyTime", "12/23/2026 3:04:05 PM");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(TempFolder::Read(File()), R"({
  "format": "kestrel-run-preferences",
  "version": 1,
  "entries": {
    "HighestScore": {
      "float": 12.4
    },
    "count": {
      "int": 3
    },
    "infinite": {
      "float": "-Infinity"
    },
    "nextEnergyTime": {
      "string": "12/23/2026 3:04:05 PM"
    },
    "whole": {
      "float": 3.0
    }
  }
}
)");
}

struct DamageCase {
  const char* contents;
  const char* problem;
};

TEST_F(PreferencesFileTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  const DamageCase cases[] = {
      {"", "is not valid JSON"},
      {"{\"format\": \"kestrel-run-pref", "is not valid JSON"},
      {"\x89PNG\r\n", "is not valid JSON"},
      {"[1, 2]", "is not a JSON object"},
      {R"({"format": "other", "version": 1, "entries": {}})", "does not say \"format\""},
      {R"({"version": 1, "entries": {}})", "does not say \"format\""},
      {R"({"format": "kestrel-run-preferences", "version": 2, "entries": {}})",
       "has a version other than 1"},
      {R"({"format": "kestrel-run-preferences", "version": "1", "entries": {}})",
       "has a version other than 1"},
      {R"({"format": "kestrel-run-preferences", "version": 1})", "has no \"entries\" object"},
      {R"({"format": "kestrel-run-preferences", "version": 1, "entries": []})",
       "has no \"entries\" object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    fs::remove(Aside(1));
    TempFolder::Write(File(), c.contents);
    LogCapture log;
    Preferences prefs;
    EXPECT_FALSE(prefs.Open(File()));
    EXPECT_TRUE(prefs.ToJson().empty());
    EXPECT_EQ(prefs.GetInt("totalEnergy", 10), 10);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(TempFolder::Read(Aside(1)), c.contents);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].channel, LogChannel::Engine);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(File().string() + " " + c.problem)) << log.entries()[0].text;
    EXPECT_TRUE(log.Contains("moved it to " + Aside(1).string()));
  }
}

TEST_F(PreferencesFileTest, NumbersBeyondADoubleSetTheFileAsideInsteadOfThrowing) {
  std::ifstream in(fs::path(KESTREL_TESTS_DIR) / "fixtures/hostile/prefs-overflow.json");
  const std::string reproducer((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(reproducer.empty());
  const std::string cases[] = {
      reproducer,
      R"({"format": "kestrel-run-preferences", "version": 1, "entries": {"i": {"int": -1e400}}})",
      R"({"format": "kestrel-run-preferences", "version": 1e999, "entries": {}})",
  };
  for (const auto& contents : cases) {
    SCOPED_TRACE(contents);
    fs::remove(Aside(1));
    TempFolder::Write(File(), contents);
    LogCapture log;
    Preferences prefs;
    EXPECT_FALSE(prefs.Open(File()));
    EXPECT_TRUE(prefs.ToJson().empty());
    EXPECT_EQ(TempFolder::Read(Aside(1)), contents);
    EXPECT_TRUE(log.Contains("is not valid JSON")) << log.entries().front().text;
    prefs.SetInt("count", 1);  // and the store works from defaults
    EXPECT_TRUE(prefs.Save());
  }
}

TEST_F(PreferencesFileTest, BytesOfADamagedFileAreQuotedEscaped) {
  TempFolder::Write(File(), "]0;ownedÿ" + std::string(500, 'x'));
  LogCapture log;
  Preferences prefs;
  EXPECT_FALSE(prefs.Open(File()));
  ASSERT_EQ(log.entries().size(), 1u);
  const std::string& text = log.entries()[0].text;
  for (char c : text) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << int(c);
  EXPECT_LT(text.size(), 600u) << "a long excerpt is cut";
}

TEST_F(PreferencesFileTest, EachDamagedFileGetsItsOwnPlaceAside) {
  TempFolder::Write(File(), "first");
  Preferences prefs;
  EXPECT_FALSE(prefs.Open(File()));
  prefs.SetInt("count", 1);
  ASSERT_TRUE(prefs.Save());
  TempFolder::Write(File(), "second");
  EXPECT_FALSE(prefs.Open(File()));
  EXPECT_EQ(TempFolder::Read(Aside(1)), "first");
  EXPECT_EQ(TempFolder::Read(Aside(2)), "second");
  EXPECT_FALSE(prefs.HasKey("count"));
}

TEST_F(PreferencesFileTest, OversizedFileIsTakenAsDamaged) {
  TempFolder::Write(File(), "{}");
  fs::resize_file(File(), PreferencesFile::kMaxBytes + 1);
  LogCapture log;
  Preferences prefs;
  EXPECT_FALSE(prefs.Open(File()));
  EXPECT_TRUE(log.Contains("more than a preferences file can be"));
  EXPECT_TRUE(fs::exists(Aside(1)));
}

TEST_F(PreferencesFileTest, BadEntriesAreLeftOutAndTheRestKept) {
  const std::string contents = R"({
    "format": "kestrel-run-preferences", "version": 1,
    "entries": {
      "good int": {"int": -7},
      "good float": {"float": 2},
      "good string": {"string": "x"},
      "fraction": {"int": 3.5},
      "too big": {"int": 3000000000},
      "word": {"float": "abc"},
      "beyond float": {"float": 1e39},
      "number string": {"string": 5},
      "bool": {"bool": true},
      "bare": 5,
      "two types": {"int": 1, "float": 2}
    }
  })";
  TempFolder::Write(File(), contents);
  LogCapture log;
  Preferences prefs;
  EXPECT_TRUE(prefs.Open(File()));
  EXPECT_EQ(prefs.ToJson(), nlohmann::json::parse(R"({"good int": -7, "good float": 2.0,
                                                       "good string": "x"})"));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  for (const char* key : {"fraction", "too big", "word", "beyond float", "number string", "bool",
                          "bare", "two types"})
    EXPECT_TRUE(log.Contains(std::string("\"") + key + "\": ")) << key;
  EXPECT_TRUE(log.Contains("8 bad entries"));
  // Nothing is lost: the original stays until the next write and a copy is kept.
  EXPECT_EQ(TempFolder::Read(File()), contents);
  EXPECT_EQ(TempFolder::Read(Aside(1)), contents);
}

TEST_F(PreferencesFileTest, FolderInPlaceOfTheFileIsReportedAndLeftAlone) {
  fs::create_directory(File());
  LogCapture log;
  Preferences prefs;
  EXPECT_FALSE(prefs.Open(File()));
  EXPECT_TRUE(log.Contains(File().string() + " is not a regular file"));
  EXPECT_TRUE(fs::is_directory(File()));
  prefs.SetInt("count", 1);
  EXPECT_FALSE(prefs.Save());
}

TEST_F(PreferencesFileTest, MissingFileIsAFreshStart) {
  LogCapture log;
  Preferences prefs;
  EXPECT_TRUE(prefs.Open(File()));
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(prefs.Dirty());
}

}  // namespace
}  // namespace engine
