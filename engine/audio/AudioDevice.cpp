/*
 * Plays the mix by pushing it into SDL's queue instead of answering a callback. Open must succeed
 * before Queue has an effect. Close undoes what Open got done, as recorded in device_ and
 * subsystem_, so it also cleans up when Open fails half way.
 */
#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/SoundLibraryMessages.h"
#include "engine/core/SdlLibrary.h"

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
  sdl_ = SdlLibrary::Get(error);
  if (!sdl_) return false;
  SoundLibraryMessages::Route(*sdl_);
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = sdl_->GetError();
    return false;
  }
  // From here on a failure has to go through Close, which gives the subsystem back.
  subsystem_ = true;
  if (const char* current = sdl_->GetCurrentAudioDriver();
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
  device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
  if (device_ == 0) {
    error = sdl_->GetError();
    Close();
    return false;
  }
  sampleRate_ = sampleRate;
  // SDL opens a device paused; 0 starts it.
  sdl_->PauseAudioDevice(device_, 0);
  return true;
}

// The device goes before its subsystem, and the cleared fields make a second call do nothing.
void AudioDevice::Close() {
  if (device_ != 0) sdl_->CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void AudioDevice::Queue(const float* stereo, int frames) {
  if (device_ == 0 || frames <= 0) return;
  const uint32_t cushion = static_cast<uint32_t>(sampleRate_ / 20);  // 50 ms
  const uint32_t tooLong = static_cast<uint32_t>(sampleRate_ / 4);   // 250 ms
  // SDL counts bytes, 8 per frame here. At 44100 Hz the cushion is 2205 frames and the limit
  // 11025, which is 88200 bytes.
  const uint32_t queued = sdl_->GetQueuedAudioSize(device_) / kBytesPerFrame;
  if (queued > tooLong) sdl_->ClearQueuedAudio(device_);
  // queued still holds the count from before the clearing, so an overlong queue gets its cushion
  // back too.
  if (queued == 0 || queued > tooLong) {
    silence_.assign(static_cast<size_t>(cushion) * kChannels, 0.0f);
    sdl_->QueueAudio(device_, silence_.data(), cushion * kBytesPerFrame);
  }
  sdl_->QueueAudio(device_, stereo, static_cast<uint32_t>(frames) * kBytesPerFrame);
}

}  // namespace engine
