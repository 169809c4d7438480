#pragma once
// Streams the mixed sound to a WAV file (16-bit PCM, stereo) while the game runs.
//
// The header's sizes are written when the writer closes (or is destroyed), so the file
// is complete after a normal exit.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::filesystem::path& path, int sampleRate, std::string& error);
  /// Interleaved stereo frames, clipped to -1 .. 1.
  void Write(const float* stereo, int frames);
  void Close();
  /// Kept apart from the stream's own answer, which costs a library call the mixer asks
  /// for every frame.
  bool isOpen() const { return open_; }
  int64_t framesWritten() const { return frames_; }

 private:
  void WriteHeader();

  std::ofstream out_;
  int sampleRate_ = 44100;
  int64_t frames_ = 0;
  bool open_ = false;
};

}  // namespace engine
