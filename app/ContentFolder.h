#pragma once
// Where the game's content is when the command line and the environment do not say: beside
// an installed program (<prefix>/share/kestrel next to <prefix>/bin/kestrel), else the
// source tree the program was built from, for developers.
#include <filesystem>

namespace app {

class ContentFolder {
 public:
  /// The folder to use for a program at `program` (its own path; empty: this process's).
  static std::filesystem::path Default(const std::filesystem::path& program = {});
  /// The installed layout's content folder for a program at `program`.
  static std::filesystem::path Installed(const std::filesystem::path& program);
};

}  // namespace app
