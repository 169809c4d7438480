/*
 * Turns a name into a parsed clip or state machine, reading its JSON file on the first request and
 * answering later ones from maps. Controller gives the parser a callback into LoadClip, so a
 * machine's clips come from the same cache that Clip reads. Failures are kept too: a clip's error
 * text in clipErrors_, a machine's failure as a null entry in controllers_. LoadClip only hands
 * its error back; the two public lookups do the logging.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Names come from scene data: never folders, never a way out of the content folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and so be
  // refused as a control character.
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// As deep as a scene may go; clips and state machines need a few levels.
constexpr int kMaxNesting = 256;

}  // namespace

AnimationLibrary::AnimationLibrary(std::filesystem::path animationDir)
    : dir_(std::move(animationDir)) {}

void AnimationLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
  // The key is read before the pointer is emptied, since std::move is only a cast. An entry of the
  // same name is replaced, even the null of a failed load.
  if (controller) controllers_[controller->name()] = std::move(controller);
}

void AnimationLibrary::Add(std::shared_ptr<const AnimationClip> clip) {
  if (clip) clips_[clip->name()] = std::move(clip);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(const std::string& name,
                                                                std::string& error) {
  // Looked up before the errors, so a clip added in code is found even if loading that name failed
  // earlier.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (auto it = clipErrors_.find(name); it != clipErrors_.end()) {
    error = it->second;
    return nullptr;
  }
  std::shared_ptr<const AnimationClip> clip;
  if (!IsPlainName(name)) {
    error = "\"" + name + "\" is not a clip name";
  } else {
    const auto file = dir_ / "clips" / (name + ".json");
    nlohmann::json json;
    if (ContentReader::ReadFile(file, json, error, kMaxNesting)) {
      clip = AnimationClip::Parse(json, name, error);
      if (!clip) error = file.string() + error;
    }
  }
  if (clip)
    clips_[name] = clip;
  else
    clipErrors_[name] = error;
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view name) {
  std::string error;
  const std::string key(name);
  // Asked before LoadClip, which records a new failure itself; asked afterwards, each failure
  // would look known and none would be logged.
  const bool known = clipErrors_.contains(key);
  auto clip = LoadClip(key, error);
  if (!clip && !known) Log::EngineError("animation clip " + error);
  return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  const std::string key(name);
  std::string error;
  std::shared_ptr<const AnimatorController> controller;
  if (!IsPlainName(key)) {
    error = "\"" + key + "\" is not a state machine name";
  } else {
    const auto file = dir_ / (key + ".json");
    nlohmann::json json;
    if (ContentReader::ReadFile(file, json, error, kMaxNesting)) {
      controller = AnimatorController::Parse(
          json, key, [this](const std::string& clip, std::string& e) { return LoadClip(clip, e); },
          error);
      if (!controller) error = file.string() + error;
    }
  }
  if (!controller) Log::EngineError("animation state machine " + error);
  controllers_[key] = controller;  // a failure is reported once
  return controller;
}

}  // namespace engine
