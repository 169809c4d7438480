#pragma once
// The sound card, through SDL's audio queue: the main loop pushes each frame's mix.
//
// The queue keeps a small cushion (about 50 ms) so that uneven frame times do not starve
// the device; after a stall it is refilled with silence, and a queue that grew too long
// (the mix ran ahead of the card) is cut back.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SdlLibrary;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the default output (stereo float at `sampleRate`); false with `error` set when
  /// there is no usable device.
  bool Open(int sampleRate, std::string& error);
  void Close();
  bool isOpen() const { return device_ != 0; }
  /// Queues interleaved stereo frames for playing.
  void Queue(const float* stereo, int frames);

 private:
  const SdlLibrary* sdl_ = nullptr;  // set by the first Open that gets as far as it
  uint32_t device_ = 0;
  bool subsystem_ = false;
  int sampleRate_ = 44100;
  std::vector<float> silence_;
};

}  // namespace engine
