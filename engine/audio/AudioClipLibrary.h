#pragma once
// Finds clips by name in the content folder and keeps each one after its first load.
//
// A name is looked up as content/audio/<name>.wav, then content/audio/<name>.json (a
// synthesizer description, whose samples are made as they are read). A name that is missing,
// damaged or not a plain name (no folders, no leading dot) logs one engine error and yields an
// empty clip.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
 public:
  explicit AudioClipLibrary(std::filesystem::path audioDir);

  std::shared_ptr<AudioClip> Load(std::string_view name);
  /// Makes a clip made in code loadable by its name (tests, generated sounds).
  void Add(std::shared_ptr<AudioClip> clip);
  /// Every clip loaded so far starts making its samples (someone listens from now on).
  void PrepareAll() const;
  const std::filesystem::path& audioDir() const { return audioDir_; }

  static bool IsPlainName(std::string_view name);

 private:
  std::shared_ptr<AudioClip> LoadFromContent(const std::string& name, std::string& error) const;

  std::filesystem::path audioDir_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine
