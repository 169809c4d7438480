#include "engine/audio/SynthStream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/Synthesizer.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audiotest {
namespace {

// A small song at 8000 Hz: 15 blocks of 2 s, two echoes (one shorter than a block, one
// longer than two), held chords across blocks, noise, and one instrument on two tracks.
nlohmann::json Song(bool stereo) {
  auto d = nlohmann::json::parse(R"({
    "tempo": 150, "sampleRate": 8000, "volume": 0.9,
    "instruments": {
      "lead": {"wave": "saw", "attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.3,
               "pan": 0.3, "detune": 7, "vibrato": 0.2, "lowpass": 2500,
               "echo": {"delay": 0.75, "feedback": 0.5, "mix": 0.4}},
      "pad": {"wave": "triangle", "attack": 0.5, "sustain": 0.8, "release": 1.0, "pan": -0.4,
              "highpass": 120},
      "bass": {"wave": "square", "duty": 0.3, "sweep": 1, "sweepTime": 0.03, "release": 0.05},
      "hat": {"wave": "noise", "decay": 0.04, "sustain": 0, "highpass": 3000, "pan": 0.5},
      "slow": {"wave": "sine", "noise": 0.2, "release": 0.2,
               "echo": {"delay": 12, "feedback": 0.6, "mix": 0.5}}
    },
    "patterns": {"a": "C5 E5 G5 - | B4 . D5 -",
                 "p": "C4,E4,G4 - - - - - - - | A3,C4,E4 - - - - - - -"},
    "tracks": [
      {"instrument": "lead", "sequence": ["a", "a+5", "a-2", "a+7"], "repeat": 2},
      {"instrument": "pad", "step": 1, "sequence": ["p", "p+2"], "repeat": 2},
      {"instrument": "bass", "notes": "C2 . C2 C3 . G2 . .", "repeat": 8},
      {"instrument": "hat", "notes": "x o x o x o x x", "repeat": 8, "start": 0.25},
      {"instrument": "lead", "notes": "C6 . . E6", "start": 3, "volume": 0.5},
      {"instrument": "slow", "notes": "A4 - - . E4", "start": 1}
    ]})");
  if (!stereo)
    for (auto& [name, instrument] : d["instruments"].items()) instrument.erase("pan");
  return d;
}

std::shared_ptr<AudioClip> Streamed(bool stereo) {
  std::string error;
  auto clip = Synthesizer::RenderLater(Song(stereo), "song", error);
  EXPECT_TRUE(clip && clip->streamed()) << error;
  return clip;
}

uint64_t Fingerprint(const std::vector<float>& values) {
  uint64_t hash = 1469598103934665603ull;
  for (float v : values) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

TEST(SynthStreamTest, TheSamplesAreThoseOfTheWholeClipMix) {
  // Fingerprints of the song as it was made whole in one pass, all notes at once and each
  // echo over the whole clip. Made a block at a time it must not change by a bit.
  struct Case {
    bool stereo;
    uint64_t fingerprint;
  };
  for (const Case& c : {Case{true, 0xb78c919e73fa3cafull}, Case{false, 0xac26775e33eff2b6ull}}) {
    SCOPED_TRACE(c.stereo);
    std::string error;
    auto whole = Synthesizer::Render(Song(c.stereo), "song", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->channels(), c.stereo ? 2 : 1);
    EXPECT_EQ(whole->samples(), 228800);
    EXPECT_EQ(Fingerprint(whole->ReadAll()), c.fingerprint);
  }
}

TEST(SynthStreamTest, ReadsInAnyOrderGiveTheSameSamples) {
  for (bool stereo : {true, false}) {
    SCOPED_TRACE(stereo);
    const auto whole = Streamed(stereo)->ReadAll();
    auto clip = Streamed(stereo);
    const int64_t channels = clip->channels();
    const int64_t frames = clip->samples();
    const int64_t block = clip->stream()->blockFrames();
    struct Read {
      int64_t from, count;
    };
    // Mixer-sized steps, across block starts, seeks back and far ahead (onto and between
    // echo snapshots), a read longer than a block, and reads over both ends of the clip.
    std::vector<Read> reads;
    for (int64_t at = 0; at < 3 * block; at += 133) reads.push_back({at, 133});
    for (const Read& r :
         {Read{block - 5, 10}, Read{12 * block + 7, 300}, Read{2 * block, 50},
          Read{9 * block - 1, 2}, Read{4 * block, block * 3 / 2}, Read{frames - 100, 400},
          Read{-50, 120}, Read{8 * block + 3, 1}, Read{0, 1}, Read{frames + 5, 10}})
      reads.push_back(r);
    for (const Read& r : reads) {
      SCOPED_TRACE(r.from);
      std::vector<float> got(static_cast<size_t>(r.count * channels), 1.0f);
      clip->Read(r.from, r.count, got.data());
      for (int64_t i = 0; i < r.count; ++i) {
        const int64_t frame = r.from + i;
        for (int64_t c = 0; c < channels; ++c) {
          const float expected = frame >= 0 && frame < frames
                                     ? whole[static_cast<size_t>(frame * channels + c)]
                                     : 0.0f;
          ASSERT_EQ(got[static_cast<size_t>(i * channels + c)], expected) << "frame " << frame;
        }
      }
    }
  }
}

TEST(SynthStreamTest, HoldsAFewBlocksAroundThePlaceRead) {
  auto clip = Streamed(true);
  SynthStream& stream = *clip->stream();
  const int64_t block = stream.blockFrames();
  std::vector<float> out(2 * 800);
  for (int64_t at = 0; at + 800 <= clip->samples(); at += 800) {
    clip->Read(at, 800, out.data());
    ASSERT_LE(stream.blocksHeld(), static_cast<size_t>(SynthStream::kBlocksAhead + 3)) << at;
  }
  // Going back to the start after the end makes it again, from its notes.
  std::vector<float> again(2 * 100), first(2 * 100);
  clip->Read(0, 100, again.data());
  Streamed(true)->Read(0, 100, first.data());
  EXPECT_EQ(again, first);
  EXPECT_GT(clip->samples(), (SynthStream::kBlocksAhead + 3) * block);
}

TEST(SynthStreamTest, NothingIsMadeBeforeTheFirstReadOrPrepare) {
  auto clip = Streamed(true);
  EXPECT_EQ(clip->samples(), 228800);
  EXPECT_FLOAT_EQ(clip->length(), 28.6f);
  clip->Expect(100000);  // a jump of the playback position alone makes nothing
  EXPECT_FALSE(clip->stream()->started());
  EXPECT_EQ(clip->stream()->blocksHeld(), 0u);
  clip->Prepare();
  EXPECT_TRUE(clip->stream()->started());
  // Dropped while the worker may still be measuring: it stops and the clip goes.
  for (int i = 0; i < 4; ++i) Streamed(i % 2 == 0)->Prepare();
}

TEST(SynthStreamTest, AStreamedClipPlaysAsTheSameClipHeld) {
  // Pitches that read between samples, a start just before the end, with and without loop.
  std::string error;
  auto held = Synthesizer::Render(Song(true), "held", error);
  ASSERT_TRUE(held) << error;
  for (const bool loop : {true, false}) {
    for (const float pitch : {1.0f, 0.5f, 1.7f, 3.0f}) {
      SCOPED_TRACE(testing::Message() << "pitch " << pitch << " loop " << loop);
      AudioVoice voices[2];
      voices[0].clip = held;
      voices[1].clip = Streamed(true);
      const uint64_t step = AudioVoice::Step(pitch, 8000, 44100);
      std::vector<float> mixes[2];
      bool going[2] = {true, true};
      for (int v = 0; v < 2; ++v) {
        voices[v].SetFrame(held->samples() - 3000);
        for (int frame = 0; frame < 60 && going[v]; ++frame) {
          std::vector<float> out(2 * 735, 0.0f);
          going[v] = voices[v].Render(out.data(), 735, step, 0.8f, loop);
          mixes[v].insert(mixes[v].end(), out.begin(), out.end());
        }
      }
      EXPECT_EQ(going[0], going[1]);
      EXPECT_EQ(voices[0].position, voices[1].position);
      EXPECT_EQ(mixes[0], mixes[1]);

      // Sample by sample: between two frames in proportion, the first frame after the last
      // when looping, silence after it when not.
      const auto data = held->ReadAll();
      const int64_t length = held->samples();
      const uint64_t end = static_cast<uint64_t>(length) << 32;
      uint64_t position = static_cast<uint64_t>(length - 3000) << 32;
      std::vector<float> expected;
      for (size_t i = 0; i < mixes[0].size() / 2; ++i) {
        const auto index = static_cast<int64_t>(position >> 32);
        const auto frac =
            static_cast<float>(static_cast<double>(position & 0xffffffffu) / 4294967296.0);
        const int64_t next = index + 1 < length ? index + 1 : 0;
        const bool heard = index + 1 < length || loop;
        for (int c = 0; c < 2; ++c) {
          const float a = data[static_cast<size_t>(index * 2 + c)];
          const float b = heard ? data[static_cast<size_t>(next * 2 + c)] : 0.0f;
          expected.push_back((0.0f + (a + (b - a) * frac) * 0.8f));
        }
        position += step;
        if (position >= end) {
          if (!loop) break;
          position %= end;
        }
      }
      expected.resize(mixes[0].size(), 0.0f);
      EXPECT_EQ(mixes[0], expected);
    }
  }
}

}  // namespace
}  // namespace engine::audiotest
