#pragma once
// Reads WAV files into clips: PCM 8, 16, 24 or 32 bit, or 32-bit float; mono or stereo.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavFile {
 public:
  /// nullptr with `error` set when the file cannot be read or is not a supported WAV.
  static std::shared_ptr<AudioClip> Read(const std::filesystem::path& path, std::string name,
                                         std::string& error);
  /// The same from bytes in memory.
  static std::shared_ptr<AudioClip> Parse(const std::string& bytes, std::string name,
                                          std::string& error);
};

}  // namespace engine
