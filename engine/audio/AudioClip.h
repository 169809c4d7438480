#pragma once
// A sound: 32-bit float PCM, mono or stereo, interleaved.
//
// Clips come from the game's content by name (AudioClip::Load): a WAV file
// content/audio/<name>.wav, held in memory, or a synthesizer description
// content/audio/<name>.json, whose samples are made as they are read (SynthStream). A
// missing or damaged clip logs an engine error and gives an empty clip that plays silence,
// so sound never stops the game. Clips are shared and never change once made.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class Runtime;
class SynthStream;

class AudioClip {
 public:
  /// `data` is interleaved by channel: `channels` values per sample frame.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> data);
  /// A clip whose samples `stream` makes as they are read.
  AudioClip(std::string name, std::shared_ptr<SynthStream> stream);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  /// The clip named `name` from the content (cached per runtime after the first load).
  static std::shared_ptr<AudioClip> Load(Runtime& runtime, std::string_view name);
  /// A silent clip of no length.
  static std::shared_ptr<AudioClip> Empty(std::string name);
  /// A clip that only knows its name; sources load it from their runtime's content when
  /// they are given it (scene fields hold clips this way).
  static std::shared_ptr<AudioClip> Named(std::string name);

  const std::string& name() const { return name_; }
  /// Seconds.
  float length() const;
  /// Sample frames per second (44100 for synthesized clips).
  int sampleRate() const { return sampleRate_; }
  /// 1 (mono) or 2 (stereo).
  int channels() const { return channels_; }
  /// Length in sample frames (one value per channel each).
  int64_t samples() const { return frames_; }
  bool empty() const { return frames_ == 0; }
  /// True for a clip made by Named() that still waits to be loaded.
  bool unresolved() const { return unresolved_; }
  /// True when the samples are made as they are read rather than held.
  bool streamed() const { return stream_ != nullptr; }
  /// The maker of a streamed clip's samples; null for a held clip.
  SynthStream* stream() const { return stream_.get(); }

  /// Someone may listen soon: a streamed clip starts making its samples.
  void Prepare() const;
  /// Playback jumps to `frame`: a streamed clip that makes samples already goes there.
  void Expect(int64_t frame) const;
  /// Interleaved frames [from, from + count) into `out` (count × channels values); frames
  /// outside the clip read as silence. May wait for samples still being made.
  void Read(int64_t from, int64_t count, float* out) const;
  /// Every interleaved value (a whole song for a streamed clip: for tests and tools).
  std::vector<float> ReadAll() const;
  /// One channel of one frame; frames outside the clip read as silence.
  float Value(int64_t frame, int channel) const;

 private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  int64_t frames_ = 0;
  std::vector<float> data_;
  std::shared_ptr<SynthStream> stream_;
  bool unresolved_ = false;
};

/// Scene fields hold clips by name: "musicClip": "Song3" (null or "" for none).
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static std::string Name() { return "audio clip"; }
  static nlohmann::json Write(const std::shared_ptr<AudioClip>& clip) {
    return clip ? nlohmann::json(clip->name()) : nlohmann::json(nullptr);
  }
  static std::string Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& clip,
                          const RefResolver&) {
    if (j.is_null()) {
      clip = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected a clip name in double quotes, or null";
    const auto name = j.get<std::string>();
    clip = name.empty() ? nullptr : AudioClip::Named(name);
    return {};
  }
  static void Copy(const std::shared_ptr<AudioClip>& src, std::shared_ptr<AudioClip>& dst,
                   const RefRemap&) {
    dst = src;
  }
};

}  // namespace engine
