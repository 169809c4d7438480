#pragma once
// The preferences file: reading it (setting damaged files aside) and encoding it.
// The format is described in docs/save-data.md.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/prefs/Preferences.h"

namespace engine {

class PreferencesFile {
 public:
  static constexpr const char* kFormatName = "kestrel-run-preferences";
  static constexpr int kVersion = 1;
  /// Larger files are taken as damaged rather than read into memory.
  static constexpr uintmax_t kMaxBytes = 16u << 20;

  struct Loaded {
    Preferences::Entries entries;
    bool ok = true;  ///< False when the file was damaged or unreadable.
  };

  /// The entries of `file`; none when it does not exist. Problems are reported on the
  /// engine log. A damaged file is moved aside; a file with some bad entries keeps its
  /// good ones and a copy of it is kept aside.
  static Loaded Load(const std::filesystem::path& file);

  /// The whole file's text.
  static std::string Encode(const Preferences::Entries& entries);

  /// A value as a JSON number or string, the same in the file and in state dumps.
  static nlohmann::json ValueJson(const Preferences::Value& value);

 private:
  static std::filesystem::path FreeAsidePath(const std::filesystem::path& file);
  static void MoveAside(const std::filesystem::path& file, const std::string& problem);
};

}  // namespace engine
