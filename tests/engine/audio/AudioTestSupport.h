#pragma once
// Shared pieces of the audio tests: a runtime with one speaker object, clips of constant
// level (so a mix reads back as plain sums), and frame stepping at 60 frames per second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"

namespace engine::audiotest {

/// 1/60 s at 44100 Hz is exactly 735 sample frames.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFramesPerStep = 735;

/// A mono clip whose every sample is `level`.
inline std::shared_ptr<AudioClip> ConstantClip(const std::string& name, float seconds, float level,
                                               int rate = 44100) {
  return std::make_shared<AudioClip>(
      name, 1, rate, std::vector<float>(static_cast<size_t>(seconds * rate), level));
}

class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() {
    object = &runtime.CreateObject("Speaker");
    source = object->AddComponent<AudioSource>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kFrameTime);
  }
  AudioSystem& audio() { return runtime.GetSystem<AudioSystem>(); }
  /// Mixes `frames` frames right now and returns the left channel.
  std::vector<float> MixLeft(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    audio().Mix(frames, out.data());
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = out[static_cast<size_t>(i) * 2];
    return left;
  }

  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object* object = nullptr;
  AudioSource* source = nullptr;
};

}  // namespace engine::audiotest
