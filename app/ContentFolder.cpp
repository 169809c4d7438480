/*
 * Derives the content folder from the program's path and falls back to the folder fixed at build
 * time when no installed scene index is found.
 */
#include "app/ContentFolder.h"

#include <system_error>

namespace app {

std::filesystem::path ContentFolder::Installed(const std::filesystem::path& program) {
  // For example, /usr/bin/kestrel gives /usr/share/kestrel.
  return program.parent_path().parent_path() / "share" / "kestrel";
}

std::filesystem::path ContentFolder::Default(const std::filesystem::path& program) {
  std::error_code ec;
  std::filesystem::path self = program;
  if (self.empty()) self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) {
    const auto installed = Installed(self);
    if (std::filesystem::is_regular_file(installed / "scenes" / "index.json", ec)) return installed;
  }
  return KESTREL_CONTENT_DIR;
}

}  // namespace app
