#pragma once
// The mixer: advances every audio source by real frame time and mixes what they play.
//
// Mixing is driven by the driver's time, not by a sound card: each frame mixes exactly
// the sample frames that its real dt covers (44100 per second, fractions carried over),
// so playback positions in headless runs and tests are exact and repeatable. The mix goes
// to the sound card only when the device is enabled (the windowed driver enables it;
// headless runs never open one) and to a WAV file while capturing. Without a usable device
// the mix runs silently at the same pace, after one engine warning. A mix nobody hears
// only moves playback positions: no sample is made or read.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;
class Runtime;

class AudioSystem : public System {
 public:
  static constexpr int kSampleRate = 44100;

  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;

  void OnAudio(float unscaledDt) override;

  /// Sends the mix to the sound card (true) or keeps it silent (false, the default).
  void SetDeviceEnabled(bool enabled);
  bool deviceEnabled() const { return deviceEnabled_; }
  /// A sound card is open and playing the mix.
  bool deviceOpen() const { return device_.isOpen(); }

  /// Writes the mix to a WAV file from now on; false (and an engine error) if it cannot.
  bool StartCapture(const std::filesystem::path& path);
  void StopCapture();
  bool capturing() const { return capture_.isOpen(); }

  /// Clips by name from content/audio, loaded once. While the mix is heard (a device or
  /// a capture), a loaded clip starts making its samples at once; otherwise it makes none.
  std::shared_ptr<AudioClip> LoadClip(std::string_view name);
  /// The mix goes somewhere: to a sound card or a WAV file.
  bool heard() const { return device_.isOpen() || capture_.isOpen(); }
  AudioClipLibrary& library() { return library_; }

  /// Sources take part while enabled (AudioSource does this itself).
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  /// Mixes the next `frames` frames now; `out` (interleaved stereo, may be null) receives
  /// them. OnAudio calls this with the frames its dt covers.
  void Mix(int frames, float* out);
  /// Sample frames mixed since the start.
  int64_t framesMixed() const;
  /// The last frame's mix, when one was made (device or capture).
  const std::vector<float>& lastMix() const { return buffer_; }

  /// Overall level of the mix, 0 .. 1.
  float masterVolume = 1.0f;
  /// Level of the sources of one mix group (AudioSource::mixGroup), 0 .. 1; kept across
  /// scenes. A group never set plays at 1.
  void SetGroupVolume(const std::string& group, float volume);
  float GroupVolume(const std::string& group) const;

 private:
  AudioClipLibrary library_;
  AudioDevice device_;
  WavWriter capture_;
  bool deviceEnabled_ = false;
  bool deviceWarned_ = false;
  void DropUnregistered();
  std::vector<std::weak_ptr<AudioSource>> sources_;
  bool sourcesStale_ = false;  ///< sources_ may hold sources that left
  std::vector<float> buffer_;
  std::map<std::string, float> groupVolumes_;
  /// The mix of one frame of `unscaledDt` seconds, apart from the idle path's quick return.
  void MixFrame(float unscaledDt);
  /// Whole frames in pacedSeconds_.
  int64_t PacedFrames() const;
  /// Counts the frames of the silent stretch just ended.
  void Settle();
  double pacedSeconds_ = 0.0;  // real time handed to OnAudio
  int64_t pacedFrames_ = 0;    // frames OnAudio has mixed for it
  int64_t framesMixed_ = 0;
  bool unsettled_ = false;  // pacedFrames_ lags pacedSeconds_ by a silent stretch
};

}  // namespace engine
