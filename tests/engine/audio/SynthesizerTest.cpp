/*
 * Builds small song descriptions as JSON, renders them through Synthesizer and checks the clips by
 * frame count, peak level, single samples and zero crossings. Many tests start from Beep and
 * change one key before rendering, so an expected number or message follows from that key alone. A
 * direct render reports failure through a null clip and an error string, while a clip loaded from
 * a content folder comes back empty and the fault is looked for in the captured log.
 */
#include "engine/audio/Synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/NoteName.h"
#include "engine/core/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine::audiotest {
namespace {

using kestrel::test::TempFolder;

// With no attack or release and full sustain, a note keeps its level to the end of its last step
// and adds no tail. The length is then the step count times 60 / tempo: three steps at 120 bpm
// give 1.5 s.
nlohmann::json Beep(const std::string& notes, double tempo = 120.0) {
  // The extra pair of braces around the track makes "tracks" an array holding one object, which is
  // why tests reach it as ["tracks"][0]. "instruments" is an object keyed by name.
  return {{"tempo", tempo},
          {"instruments",
           {{"beep", {{"wave", "square"}, {"attack", 0}, {"sustain", 1}, {"release", 0}}}}},
          {"tracks", {{{"instrument", "beep"}, {"step", 1}, {"notes", notes}}}}};
}

// Takes absolute values so that a negative swing counts as much as a positive one. An empty vector
// gives 0.
float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float v : samples) peak = std::max(peak, std::abs(v));
  return peak;
}

// ReadAll returns the samples of all channels together, so for a stereo clip this is the louder
// side's peak.
float Peak(const AudioClip& clip) {
  return Peak(clip.ReadAll());
}

// The octave number changes at C, so B3 is 59 and C4 is 60. The number is 12 * (octave + 1) plus
// the semitones above C: E2 is 12 * 3 + 4 = 40. An accidental shifts the result without changing
// the octave, so Cb4 is 60 - 1 = 59. C-1 and G9 are the two ends of the MIDI range.
TEST(NoteNameTest, ReadsLettersAccidentalsAndOctaves) {
  struct Case {
    const char* text;
    int midi;
  };
  for (const Case& c :
       {Case{"C4", 60}, Case{"A4", 69}, Case{"c4", 60}, Case{"C#4", 61}, Case{"Db4", 61},
        Case{"B3", 59}, Case{"Cb4", 59}, Case{"G9", 127}, Case{"C-1", 0}, Case{"E2", 40}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(NoteName::Parse(c.text));
    EXPECT_EQ(*NoteName::Parse(c.text), c.midi);
  }
  // The whole text has to be a note: a missing octave, a second octave digit or a trailing space
  // makes it no note at all.
  for (const char* bad : {"", "C", "H4", "C44", "4C", "C#", "x", "C4 "})
    EXPECT_FALSE(NoteName::Parse(bad)) << bad;
  // A4 is the tuning reference. C4 lies nine semitones lower: 440 * 2^(-9/12) is about 261.6256.
  EXPECT_DOUBLE_EQ(NoteName::Frequency(69), 440.0);
  EXPECT_NEAR(NoteName::Frequency(60), 261.6256, 1e-3);
}

TEST(SynthesizerTest, RendersTheSameSamplesEveryTime) {
  std::string error;
  auto description = Beep("C4 E4 G4 .");
  // The noise wave is the one most likely to differ between runs, so the tune includes it; both
  // renders must draw the same noise.
  description["instruments"]["hat"] = {{"wave", "noise"}, {"decay", 0.05}, {"sustain", 0}};
  description["tracks"].push_back({{"instrument", "hat"}, {"notes", "x o x o"}});
  auto a = Synthesizer::Render(description, "tune", error);
  auto b = Synthesizer::Render(description, "tune", error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_EQ(a->ReadAll(), b->ReadAll());
  // Two silent clips would also compare equal, so this makes sure there was something to compare.
  EXPECT_GT(Peak(*a), 0.5f);
}

TEST(SynthesizerTest, LengthFollowsTempoStepsAndTail) {
  std::string error;
  // Four one-beat steps at 120 bpm: 2 s, and no release means no tail.
  auto clip = Synthesizer::Render(Beep("C4 - . E4"), "tune", error);
  ASSERT_TRUE(clip) << error;
  // 4 steps * 0.5 s * 44100 = 88200 frames. The description names neither a sample rate nor a pan,
  // so the rate and the single channel are the defaults.
  EXPECT_EQ(clip->samples(), 88200);
  EXPECT_EQ(clip->sampleRate(), 44100);
  EXPECT_EQ(clip->channels(), 1);
  // The held note sounds for two beats, the rest is silent, the last note sounds again.
  EXPECT_GT(std::abs(clip->Value(30000, 0)), 0.1f);
  // A step is 22050 frames, so the held C4 covers 0 to 44099, the rest 44100 to 66149, and E4
  // starts at 66150. The three probes fall well inside those spans.
  EXPECT_EQ(clip->Value(50000, 0), 0.0f);
  EXPECT_GT(std::abs(clip->Value(70000, 0)), 0.1f);

  auto fast = Synthesizer::Render(Beep("C4 - . E4", 240.0), "tune", error);
  ASSERT_TRUE(fast) << error;
  EXPECT_EQ(fast->samples(), 44100);
}

TEST(SynthesizerTest, NormalisesToTheVolumeAndPansToStereo) {
  std::string error;
  auto description = Beep("C4 E4");
  description["volume"] = 0.5;
  // Setting pan is what makes the clip two-channel; the same song without it renders as one.
  description["instruments"]["beep"]["pan"] = -1.0;
  auto clip = Synthesizer::Render(description, "tune", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_NEAR(Peak(*clip), 0.5f, 1e-6);
  EXPECT_EQ(clip->Value(1000, 1), 0.0f);  // all the way left
}

TEST(SynthesizerTest, SequencesPlayPatternsInTurnAndTransposed) {
  std::string error;
  // One step of one beat at 60 bpm lasts exactly a second, so each sequence entry fills its own
  // 44100 frames.
  nlohmann::json d = {
      {"tempo", 60},
      {"instruments",
       {{"beep", {{"wave", "sine"}, {"attack", 0}, {"sustain", 1}, {"release", 0}}}}},
      {"patterns", {{"a", "A4"}}},
      {"tracks", {{{"instrument", "beep"}, {"step", 1}, {"sequence", {"a", "a+12", "a-12"}}}}}};
  auto clip = Synthesizer::Render(d, "tune", error);
  ASSERT_TRUE(clip) << error;
  ASSERT_EQ(clip->samples(), 3 * 44100);
  // Count the upward zero crossings in each second: the note's frequency.
  for (int second = 0; second < 3; ++second) {
    int crossings = 0;
    // Starting one frame in keeps both compared samples within the same second. Testing below zero
    // and then at or above it counts a rise once, even when a sample is exactly zero.
    for (int i = second * 44100 + 1; i < (second + 1) * 44100; ++i)
      if (clip->Value(i - 1, 0) < 0.0f && clip->Value(i, 0) >= 0.0f) ++crossings;
    // Twelve semitones double or halve the pitch: 440, then 880, then 220. The tolerance of 2
    // allows for a crossing lost at either edge of a second.
    const int expected[] = {440, 880, 220};
    EXPECT_NEAR(crossings, expected[second], 2) << second;
  }
}

// Each case breaks one thing in a description that is otherwise valid, so the message can only
// come from that fault.
TEST(SynthesizerTest, BadDescriptionsSayWhereAndWhat) {
  struct Case {
    nlohmann::json description;
    std::string expected;
  };
  auto unknownInstrument = Beep("C4");
  unknownInstrument["tracks"][0]["instrument"] = "tuba";
  auto badNote = Beep("C4 H4");
  auto badWave = Beep("C4");
  badWave["instruments"]["beep"]["wave"] = "organ";
  auto badKey = Beep("C4");
  badKey["tempi"] = 3;
  auto missingPattern = Beep("C4");
  // With its notes removed, the track depends on the sequence alone, and the pattern it names does
  // not exist.
  missingPattern["tracks"][0].erase("notes");
  missingPattern["tracks"][0]["sequence"] = {"verse"};
  auto tooLong = Beep("C4");
  // One step of 64 beats at 120 bpm is 32 s, and 9999 repeats make 319968 s, far beyond the limit.
  tooLong["tracks"][0]["repeat"] = 9999;
  tooLong["tracks"][0]["step"] = 64;
  // Shifts this far would overflow the note numbers: refused, never summed.
  auto hugeTranspose = Beep("C4");
  hugeTranspose["transpose"] = 1e300;
  auto hugeTrackTranspose = Beep("C4");
  hugeTrackTranspose["tracks"][0]["transpose"] = -1e12;
  auto hugeShift = Beep("C4");
  hugeShift["patterns"] = {{"verse", "C4"}};
  hugeShift["tracks"][0].erase("notes");
  // The first entry is valid, so the error has to point at index 1. A shift out of range is not
  // taken as a shift, and the message quotes the whole entry as a pattern name.
  hugeShift["tracks"][0]["sequence"] = {"verse+2", "verse+2147483647"};
  auto instrumentKey = Beep("C4");
  instrumentKey["instruments"]["beep"]["colour"] = 1;
  auto badDuty = Beep("C4");
  badDuty["instruments"]["beep"]["duty"] = 2;
  auto badTail = Beep("C4");
  badTail["tail"] = -1;
  const Case cases[] = {
      {hugeTranspose, "at /transpose: expected semitones"},
      {hugeTrackTranspose, "at /tracks/0/transpose: expected semitones"},
      {hugeShift, "at /tracks/0/sequence/1: no pattern \"verse+2147483647\""},
      {instrumentKey, "at /instruments/beep/colour: unknown key \"colour\""},
      {badDuty, "at /instruments/beep/duty: expected a number from 0.01 to 0.99"},
      {badTail, "at /tail: expected seconds"},
      {nlohmann::json::array(), "expected a description"},
      {unknownInstrument, "at /tracks/0/instrument: no instrument \"tuba\""},
      {badNote, "at /tracks/0/notes: step 2 \"H4\" is not a note"},
      {badWave, "at /instruments/beep/wave"},
      {badKey, "at /tempi: unknown key"},
      {missingPattern, "no pattern \"verse\""},
      {tooLong, "longer than 600 seconds"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Synthesizer::Render(c.description, "bad", error), nullptr);
    // The expected text is only a part of the message, so wording around it may change without
    // breaking the case.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(SynthesizerTest, ALoadedSongKnowsItsLengthAtOnceAndRendersTheSameSamples) {
  RuntimeConfig config;
  config.contentDir = std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "audio" / "content";
  Runtime runtime(config);
  // Created after the runtime, so that the check for an empty log at the end concerns the loading
  // and reading of the song.
  LogCapture log;
  auto song = AudioClip::Load(runtime, "Tune");
  // Read before any sample is touched: these come from the description alone.
  const int64_t frames = song->samples();
  const float length = song->length();
  const int channels = song->channels();
  const int rate = song->sampleRate();

  // Renders the same file directly, to have something to hold the loaded song against.
  const auto text =
      TempFolder::Read(runtime.GetSystem<AudioSystem>().library().audioDir() / "Tune.json");
  std::string error;
  auto direct = Synthesizer::Render(nlohmann::json::parse(text), "Tune", error);
  ASSERT_TRUE(direct) << error;
  EXPECT_EQ(frames, direct->samples());
  EXPECT_FLOAT_EQ(length, direct->length());
  EXPECT_EQ(channels, direct->channels());
  EXPECT_EQ(rate, direct->sampleRate());
  EXPECT_EQ(song->ReadAll(), direct->ReadAll());
  // Reads the second channel, so the Tune fixture has to stay stereo.
  EXPECT_EQ(song->Value(frames / 2, 1), direct->Value(frames / 2, 1));
  EXPECT_TRUE(log.entries().empty());
}

TEST(SynthesizerTest, RenderLaterChecksAtOnceAndMayBeDroppedWhileRendering) {
  std::string error;
  // The notes are checked within the call itself: a bad one gives null here, not a clip that fails
  // later.
  EXPECT_EQ(Synthesizer::RenderLater(Beep("C4 Q4"), "bad", error), nullptr);
  EXPECT_NE(error.find("\"Q4\" is not a note"), std::string::npos) << error;

  // Drops the message of the refused song, so a failure below does not print it.
  error.clear();
  auto later = Synthesizer::RenderLater(Beep("C4 E4 G4 ."), "tune", error);
  auto now = Synthesizer::Render(Beep("C4 E4 G4 ."), "tune", error);
  ASSERT_TRUE(later && now) << error;
  EXPECT_EQ(later->samples(), now->samples());
  EXPECT_EQ(later->ReadAll(), now->ReadAll());
  // Dropped before anything reads it: the clip waits for its worker before it goes.
  for (int i = 0; i < 4; ++i) Synthesizer::RenderLater(Beep("C4 E4 G4 . C5 - - ."), "x", error);
}

TEST(SynthesizerTest, DamagedContentFileGivesSilenceAndNamesTheFile) {
  TempFolder content("synth");
  const auto& dir = content.path();
  // The first file breaks off in the middle and fails as JSON. The second parses but has no
  // instruments, so it fails the check of the description instead.
  TempFolder::Write(dir / "audio" / "broken.json", "{ \"tempo\": ");
  TempFolder::Write(dir / "audio" / "wrong.json", R"({ "tempo": 120, "tracks": [] })");
  RuntimeConfig config;
  config.contentDir = dir;
  Runtime runtime(config);
  LogCapture log;
  // Load returns an empty clip rather than null, so a caller can go on using it.
  EXPECT_TRUE(AudioClip::Load(runtime, "broken")->empty());
  EXPECT_TRUE(log.Contains("broken.json:1:"));  // the line and column of the break
  EXPECT_TRUE(log.Contains("not valid JSON"));
  EXPECT_TRUE(AudioClip::Load(runtime, "wrong")->empty());
  EXPECT_TRUE(log.Contains("wrong.json at /instruments"));
}

}  // namespace
}  // namespace engine::audiotest
