/*
 * Pins down the saved-data format: which key text, value type and default the typed keys use in a
 * Preferences store, and how a moment in time becomes text and comes back. Tests that need a store
 * make their own, so no value carries over. Key tests often write through a typed key and read the
 * raw store, or the reverse, so a change on either side shows. Moment tests pass the time zone in,
 * which keeps the machine's own zone out of the result.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZone.h"
#include "engine/prefs/Preferences.h"
#include "game/play/SavedKeys.h"
#include "game/play/SavedMoment.h"

namespace game {
namespace {

TEST(SavedKeys, FreshStoreReadsEachReadersDefault) {
  engine::Preferences prefs;
  EXPECT_EQ(SavedKeys::count.Read(prefs), 0);
  EXPECT_EQ(SavedKeys::HighestScore.Read(prefs), 0.0f);
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs), 10);
  // The default belongs to the read, not to the store: the same missing key gives 10 to a plain
  // read and 0 to a reader that passes its own default.
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs, SavedKeys::kLauncherEnergyDefault), 0);
  EXPECT_EQ(SavedKeys::levelReached.Read(prefs), 1);
  EXPECT_EQ(SavedKeys::fiftypercent.Read(prefs), 0);
  EXPECT_EQ(SavedKeys::tutorial_trigger.Read(prefs), 0);
  EXPECT_EQ(SavedKeys::HeadPhone.Read(prefs), 0);
  EXPECT_EQ(SavedKeys::nextEnergyTime.Read(prefs), "");
  EXPECT_EQ(SavedKeys::KESTRELBAY_DAILY_REWARD_TIME.Read(prefs), "");
  for (int level = 1; level <= SavedKeys::kLevelCount; ++level)
    EXPECT_EQ(SavedKeys::Coin(level).Read(prefs), 0);
}

TEST(SavedKeys, WritesUnderTheExactKeyTextAndType) {
  engine::Preferences prefs;
  SavedKeys::count.Write(prefs, 4);
  SavedKeys::HighestScore.Write(prefs, 152.5f);
  SavedKeys::nextEnergyTime.Write(prefs, "12/23/2026 3:04:05 PM");
  SavedKeys::Coin(7).Write(prefs, 6);
  // The raw reads pass defaults that were never written, so a renamed key or a changed type would
  // give -1 or "x" and fail.
  EXPECT_EQ(prefs.GetInt("count", -1), 4);
  EXPECT_EQ(prefs.GetFloat("HighestScore", -1.0f), 152.5f);
  EXPECT_EQ(prefs.GetString("nextEnergyTime", "x"), "12/23/2026 3:04:05 PM");
  EXPECT_EQ(prefs.GetInt("Coin7", -1), 6);
}

TEST(SavedKeys, AKeyHoldingAnotherTypeReadsAsTheDefault) {
  engine::Preferences prefs;
  // Values are not converted between types: the int 40 reads as 0.0, and the float 3.0 reads as
  // 10, not 3.
  prefs.SetInt("HighestScore", 40);
  prefs.SetFloat("totalEnergy", 3.0f);
  EXPECT_EQ(SavedKeys::HighestScore.Read(prefs), 0.0f);
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs), 10);
}

TEST(SavedKeys, CoinTallySumAddsAllNineLevels) {
  engine::Preferences prefs;
  // 1 + 2 + ... + 9 = 45; a sum that also took in Coin0 would give 145.
  for (int level = 1; level <= 9; ++level) SavedKeys::Coin(level).Write(prefs, level);
  prefs.SetInt("Coin0", 100);  // not a level
  EXPECT_EQ(SavedKeys::CoinTallySum(prefs), 45);
}

TEST(SavedKeys, CoinKeyByRunnerName) {
  struct Case {
    const char* runner;
    const char* key;  // nullptr: no key
  };
  // Exactly one digit from 1 to 9 must follow the lower-case prefix, so "herolevel10" is not taken
  // for level 1.
  for (const Case& c : {Case{"herolevel1", "Coin1"}, Case{"herolevel9", "Coin9"},
                        Case{"herolevel0", nullptr}, Case{"herolevel10", nullptr},
                        Case{"Herolevel1", nullptr}, Case{"coin", nullptr}, Case{"", nullptr}}) {
    auto key = SavedKeys::CoinForRunner(c.runner);
    if (c.key)
      EXPECT_TRUE(key && key->name == c.key) << c.runner;
    else
      EXPECT_FALSE(key) << c.runner;
  }
}

TEST(SavedKeys, CoinKeyBySceneNameUsesTheLastCharacter) {
  EXPECT_EQ(SavedKeys::CoinForScene("Level3")->name, "Coin3");
  EXPECT_EQ(SavedKeys::CoinForScene("WinScene 1")->name, "Coin1");
  // 'u' is no level digit and an empty name has no last character, so neither gives a key.
  EXPECT_FALSE(SavedKeys::CoinForScene("Main Menu"));
  EXPECT_FALSE(SavedKeys::CoinForScene(""));
}

TEST(SavedKeys, CheckpointKeyIsTheObjectNameAndSeventyPercentIsTwo) {
  engine::Preferences prefs;
  const std::string name = "Level1_70Percent_Gate";
  EXPECT_EQ(SavedKeys::Checkpoint(name).Read(prefs), 0);
  // The object's name is the key itself, so renaming a gate loses its saved value.
  SavedKeys::Checkpoint(name).Write(prefs, SavedKeys::CheckpointSituation(name));
  EXPECT_EQ(prefs.GetInt(name, -1), 2);
  EXPECT_EQ(SavedKeys::CheckpointSituation("HalfWay"), 1);
  EXPECT_EQ(SavedKeys::CheckpointSituation("70percent"), 1);  // case counts
  EXPECT_EQ(SavedKeys::CheckpointSituation("x70Percent"), 2);
}

TEST(SavedMoment, EachFormReadsBackWhatItWrites) {
  // An offset other than zero makes a mix-up of local time and UTC show up as a two-hour error.
  const auto zone = engine::TimeZone::Fixed(engine::TimeSpan::FromHours(2));
  const auto moment = engine::DateTime::FromCivil(2026, 12, 23, 15, 4, 5);
  EXPECT_EQ(SavedMoment::ToText(SavedTextForm::GeneralDate, moment, zone), "12/23/2026 3:04:05 PM");
  EXPECT_EQ(SavedMoment::ToText(SavedTextForm::DecimalTicks, moment, zone),
            std::to_string(moment.Ticks()));
  const std::string packed = SavedMoment::ToText(SavedTextForm::PackedDateTime, moment, zone);
  // Bit 63 is the sign of a 64-bit integer, hence the minus in the text.
  EXPECT_EQ(packed.front(), '-');  // bit 63 marks a local time
  for (auto form :
       {SavedTextForm::GeneralDate, SavedTextForm::DecimalTicks, SavedTextForm::PackedDateTime}) {
    auto back = SavedMoment::FromText(form, SavedMoment::ToText(form, moment, zone), zone);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, moment);
  }
}

TEST(SavedMoment, DamagedTextReadsAsNothing) {
  const auto zone = engine::TimeZone::Utc();
  // Spaces are not trimmed, and the long row of nines is too big for 64 bits and must be refused,
  // not wrapped.
  for (auto form :
       {SavedTextForm::GeneralDate, SavedTextForm::DecimalTicks, SavedTextForm::PackedDateTime})
    for (const char* text : {"", "abc", "-", " 5", "5 ", "99999999999999999999999"})
      EXPECT_FALSE(SavedMoment::FromText(form, text, zone)) << static_cast<int>(form) << text;
  EXPECT_FALSE(SavedMoment::FromText(SavedTextForm::GeneralDate, "12", zone));
  // A leading minus is wrong for plain ticks only; the packed form writes it itself.
  EXPECT_FALSE(SavedMoment::FromText(SavedTextForm::DecimalTicks, "-5", zone));
  EXPECT_FALSE(SavedMoment::FromText(SavedTextForm::DecimalTicks, "12x", zone));
}

}  // namespace
}  // namespace game
