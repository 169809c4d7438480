/*
 * Answers typed reads from an in-memory map and writes the whole map to disk, either through an
 * explicit Save or through the per-frame Tick. Setters and deletes that change something end in
 * MarkChanged, which stamps the change with the time of the last Tick. Tick then compares that
 * stamp and the retry time with the new clock value and calls Save when a write is due. Open
 * replaces the map and the target file, so it belongs before any change that has to last.
 */
#include "engine/prefs/Preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PreferencesFile.h"

namespace engine {

namespace fs = std::filesystem;

// Pending changes to an earlier file are dropped, not flushed; call Save first to keep them. The
// store counts as unchanged even after a failed load, so Tick writes nothing until a key is set or
// deleted.
bool Preferences::Open(fs::path file) {
  file_ = std::move(file);
  PreferencesFile::Loaded loaded = PreferencesFile::Load(file_);
  entries_ = std::move(loaded.entries);
  dirty_ = false;
  lastFailure_.clear();
  return loaded.ok;
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return fallback;
  const auto* value = std::get_if<int32_t>(&found->second);
  return value ? *value : fallback;
}

// Types are never converted: a key holding the int 3 gives the fallback here, not 3.0.
float Preferences::GetFloat(std::string_view key, float fallback) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return fallback;
  const auto* value = std::get_if<float>(&found->second);
  return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::string(fallback);
  const auto* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    entries_.emplace(std::string(key), value);
  } else if (const auto* old = std::get_if<int32_t>(&found->second); old && *old == value) {
    return;
  } else {
    // Also reached when the key holds a float or a string, as `old` is then null; the assignment
    // changes the entry's type.
    found->second = value;
  }
  MarkChanged();
}

void Preferences::SetFloat(std::string_view key, float value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    entries_.emplace(std::string(key), value);
  } else if (const auto* old = std::get_if<float>(&found->second);
             old && std::bit_cast<uint32_t>(*old) == std::bit_cast<uint32_t>(value)) {
    return;  // compared by bits, so -0 replaces 0 and a NaN stays put
  } else {
    found->second = value;
  }
  MarkChanged();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    entries_.emplace(std::string(key), std::string(value));
  } else if (auto* old = std::get_if<std::string>(&found->second)) {
    if (*old == value) return;
    old->assign(value);  // reuses the buffer
  } else {
    found->second = std::string(value);
  }
  MarkChanged();
}

bool Preferences::HasKey(std::string_view key) const {
  return entries_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  entries_.erase(found);
  MarkChanged();
}

void Preferences::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  MarkChanged();
}

void Preferences::MarkChanged() {
  // Only the first change after a write sets the time. If later ones moved it, a value changed
  // every frame would keep pushing the write back and never reach the disk.
  if (dirty_) return;
  dirty_ = true;
  // Setters get no clock, so the last Tick's time stands for now.
  changedAt_ = lastTick_;
}

bool Preferences::Save() {
  if (Write()) return true;
  // Set here rather than in Write, so a failed explicit Save holds Tick off too: failing at 10.0,
  // the next attempt by Tick comes at 11.0 or later.
  retryAt_ = lastTick_ + kRetryDelaySeconds;
  return false;
}

bool Preferences::Write() {
  // With no file, clearing the flag is all there is to do; left set, it would bring Tick back here
  // on every frame.
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  std::string error;
  if (!AtomicFile::Replace(file_, PreferencesFile::Encode(entries_), error)) {
    ReportWriteFailure(error);
    return false;
  }
  // A non-empty message marks a run of failures, so the recovery is logged once.
  if (!lastFailure_.empty()) {
    Log::EngineInfo("Preferences: " + file_.string() + " written again after failed writes.");
    lastFailure_.clear();
  }
  dirty_ = false;
  return true;
}

void Preferences::ReportWriteFailure(const std::string& message) {
  // Retries of one lasting problem are reported once, not every second.
  if (message == lastFailure_) return;
  lastFailure_ = message;
  Log::EngineError("Preferences: could not write " + file_.string() + " (" + message +
                   "); the changes are kept in memory and the write will be retried.");
}

void Preferences::Tick(double realSeconds) {
  // A clock that went back (a new run reusing the store) must not hold writes off.
  if (realSeconds < lastTick_) {
    // With a change stamped 90 and a clock restarted at 0.2, the stamp becomes 0.2 and the write
    // is due at 0.7 instead of 90.5.
    changedAt_ = std::min(changedAt_, realSeconds);
    retryAt_ = std::min(retryAt_, realSeconds);
  }
  lastTick_ = realSeconds;
  if (!dirty_ || realSeconds < changedAt_ + kFlushDelaySeconds || realSeconds < retryAt_) return;
  Save();
}

nlohmann::json Preferences::ToJson() const {
  nlohmann::json result = nlohmann::json::object();
  for (const auto& [key, value] : entries_) result[key] = PreferencesFile::ValueJson(value);
  return result;
}

fs::path Preferences::DefaultDataDir() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (dataHome && *dataHome && fs::path(dataHome).is_absolute())
    return fs::path(dataHome) / "kestrel-run";
  const char* home = std::getenv("HOME");
  if (home && *home && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "share" / "kestrel-run";
  // getpwuid returns storage that the C library owns and may overwrite, so the folder is copied
  // into a path at once.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
    return fs::path(user->pw_dir) / ".local" / "share" / "kestrel-run";
  std::error_code code;
  // With an error code, a failing current_path gives an empty path instead of throwing; the result
  // is then relative.
  const fs::path here = fs::current_path(code);
  Log::EngineWarning("Preferences: no home folder known; keeping data in " +
                     (here / "kestrel-run-data").string());
  return here / "kestrel-run-data";
}

}  // namespace engine
