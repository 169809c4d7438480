#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/audio/SoundLibraryMessages.h"

namespace engine {
namespace {
constexpr int kChannels = 2;
constexpr uint32_t kBytesPerFrame = kChannels * sizeof(float);
}  // namespace

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::Open(int sampleRate, std::string& error) {
  Close();
  if (const char* driver = std::getenv("SDL_AUDIODRIVER");
      driver && std::string_view(driver) == "dummy") {
    error = "SDL_AUDIODRIVER is \"dummy\"";
    return false;
  }
  SoundLibraryMessages::Route();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  if (const char* current = SDL_GetCurrentAudioDriver();
      !current || std::string_view(current) == "dummy") {
    error = "only the dummy audio driver is available";
    Close();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
  if (device_ == 0) {
    error = SDL_GetError();
    Close();
    return false;
  }
  sampleRate_ = sampleRate;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void AudioDevice::Queue(const float* stereo, int frames) {
  if (device_ == 0 || frames <= 0) return;
  const uint32_t cushion = static_cast<uint32_t>(sampleRate_ / 20);  // 50 ms
  const uint32_t tooLong = static_cast<uint32_t>(sampleRate_ / 4);   // 250 ms
  const uint32_t queued = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
  if (queued > tooLong) SDL_ClearQueuedAudio(device_);
  if (queued == 0 || queued > tooLong) {
    silence_.assign(static_cast<size_t>(cushion) * kChannels, 0.0f);
    SDL_QueueAudio(device_, silence_.data(), cushion * kBytesPerFrame);
  }
  SDL_QueueAudio(device_, stereo, static_cast<uint32_t>(frames) * kBytesPerFrame);
}

}  // namespace engine
