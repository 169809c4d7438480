/*
 * Turns a name into a clip and remembers the answer. Load asks the map, then the disk, and stores
 * what it got, so a name that failed is not tried again either. LoadFromContent passes its reason
 * back through error, and Load is the one that logs it.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/Synthesizer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// As deep as a scene may go; a sound needs a few levels.
constexpr int kMaxNesting = 256;

}  // namespace

AudioClipLibrary::AudioClipLibrary(std::filesystem::path audioDir)
    : audioDir_(std::move(audioDir)) {}

bool AudioClipLibrary::IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  // The cast matters: bytes of UTF-8 letters beyond ASCII are negative where char is signed and
  // would count as below 0x20.
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

void AudioClipLibrary::Add(std::shared_ptr<AudioClip> clip) {
  // A clip already held under that name is replaced.
  if (clip) clips_[clip->name()] = std::move(clip);
}

void AudioClipLibrary::PrepareAll() const {
  for (const auto& [name, clip] : clips_) clip->Prepare();
}

std::shared_ptr<AudioClip> AudioClipLibrary::Load(std::string_view name) {
  const std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  std::string error;
  auto clip = IsPlainName(name) ? LoadFromContent(key, error) : nullptr;
  if (!clip) {
    // A name refused by IsPlainName never reaches LoadFromContent, so its reason is filled in
    // here.
    if (error.empty()) error = "\"" + key + "\" is not a clip name";
    Log::EngineError("audio clip " + error + "; it plays as silence");
    clip = AudioClip::Empty(key);
  }
  clips_[key] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClipLibrary::LoadFromContent(const std::string& name,
                                                             std::string& error) const {
  const auto wav = audioDir_ / (name + ".wav");
  // A WAV file wins: if it is there but cannot be read, the JSON description is not tried.
  if (std::filesystem::is_regular_file(wav)) {
    auto clip = WavFile::Read(wav, name, error);
    if (!clip) error = wav.string() + ": " + error;
    return clip;
  }
  const auto description = audioDir_ / (name + ".json");
  if (!std::filesystem::is_regular_file(description)) {
    error = "\"" + name + "\" not found (no " + wav.string() + " or " + description.string() + ")";
    return nullptr;
  }
  nlohmann::json json;
  if (!ContentReader::ReadFile(description, json, error, kMaxNesting)) return nullptr;
  auto clip = Synthesizer::RenderLater(json, name, error);
  if (!clip) error = description.string() + error;
  return clip;
}

}  // namespace engine
