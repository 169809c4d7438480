#pragma once
// A sound held in memory: 32-bit float PCM, mono or stereo, interleaved.
//
// Clips come from the game's content by name (AudioClip::Load): a WAV file
// content/audio/<name>.wav or a synthesizer description content/audio/<name>.json. A
// missing or damaged clip logs an engine error and gives an empty clip that plays silence,
// so sound never stops the game. Clips are shared and never change once made.
#include <cstdint>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class Runtime;

class AudioClip {
 public:
  /// `data` is interleaved by channel: `channels` values per sample frame.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> data);
  /// A clip whose `frames` sample frames are still being made; reading them waits for `pcm`.
  AudioClip(std::string name, int channels, int sampleRate, int64_t frames,
            std::shared_future<std::vector<float>> pcm);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  /// Waits for samples still being made.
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
  /// The interleaved PCM values (waits for them if they are still being made).
  const std::vector<float>& data() const;
  bool empty() const { return frames_ == 0; }
  /// True for a clip made by Named() that still waits to be loaded.
  bool unresolved() const { return unresolved_; }

  /// One channel of one frame; frames outside the clip read as silence.
  float Value(int64_t frame, int channel) const;

 private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  int64_t frames_ = 0;
  std::vector<float> data_;
  // Set while the samples are made elsewhere; get() on it is safe from any thread.
  std::shared_future<std::vector<float>> pending_;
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
