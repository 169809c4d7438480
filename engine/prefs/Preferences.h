#pragma once
// The persistent preferences store: text keys to 32-bit ints, 32-bit floats or strings.
//
// Reads and writes work on memory; the file is written by Save() and by Tick() shortly
// after a change, always by writing a temporary file beside it and renaming it over the
// old one, so a crash never leaves a half-written store. The file format is described in
// docs/save-data.md. A damaged file is moved aside and reported; the store then starts
// from defaults. A failed write is reported and retried; the store stays dirty until a
// write succeeds. Without a file (Open never called) the store lives in memory only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  using Entries = std::map<std::string, Value, std::less<>>;

  /// Tick() writes a change once it is this old, so a burst of changes is one write.
  static constexpr double kFlushDelaySeconds = 0.5;
  /// After a failed write, Tick() tries again this much later.
  static constexpr double kRetryDelaySeconds = 1.0;

  Preferences() = default;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// Replaces what the store holds with the contents of `file` (none if it does not exist
  /// yet) and writes there from now on. False when the file was damaged or unreadable;
  /// the store is then empty and the damaged file has been moved aside. Single bad
  /// entries are left out with a warning and the rest is kept.
  bool Open(std::filesystem::path file);
  const std::filesystem::path& File() const { return file_; }

  /// The stored value, or `fallback` when the key is absent or holds another type.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  /// Setting a key to the value it already holds changes nothing; setting an existing
  /// key never touches the disk and allocates only when a string outgrows its buffer.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes the file now, changed or not. False (and reported) when the write failed.
  bool Save();
  /// Whether memory holds changes the file does not have yet.
  bool Dirty() const { return dirty_; }
  /// Why the last write failed; empty once a write succeeds.
  const std::string& lastWriteError() const { return lastFailure_; }
  /// Call every frame with the real time since start: writes pending changes once they
  /// are kFlushDelaySeconds old, and retries failed writes.
  void Tick(double realSeconds);

  /// Every entry as {key: value}, for state dumps. Non-finite floats are the strings
  /// "NaN", "Infinity" and "-Infinity".
  nlohmann::json ToJson() const;

  /// $XDG_DATA_HOME/kestrel-run, else ~/.local/share/kestrel-run.
  static std::filesystem::path DefaultDataDir();

 private:
  void MarkChanged();
  bool Write();
  void ReportWriteFailure(const std::string& message);

  Entries entries_;
  std::filesystem::path file_;
  bool dirty_ = false;
  double lastTick_ = 0.0;
  double changedAt_ = 0.0;
  double retryAt_ = 0.0;
  std::string lastFailure_;
};

}  // namespace engine
