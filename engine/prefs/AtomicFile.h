#pragma once
// Replaces a file's contents all at once: a reader sees the old file or the new one,
// never a mix, also after a crash or power loss in the middle of the write.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  /// Writes `contents` to a temporary file beside `file`, flushes it to the disk and
  /// renames it over `file`, creating missing parent folders. On failure returns false,
  /// leaves `file` as it was and says what went wrong in `error`.
  static bool Replace(const std::filesystem::path& file, std::string_view contents,
                      std::string& error);

  /// The temporary file Replace writes first.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& file);
};

}  // namespace engine
