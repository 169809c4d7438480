/*
 * Writes the contents to a temporary file, flushes and closes it, then renames it over the target,
 * so the name leads to the whole old file or the whole new one. A failed step skips the rename,
 * removes the temporary file and leaves its own message in the error. The folder is synced last,
 * once the rename is done.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::string Failure(const char* step, int error) {
  return std::string(step) + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than asked: after 4096 of 10000, the loop goes on with the
    // other 5904.
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself survive a power loss; a folder that cannot be synced is no error.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  // Staying in the same folder keeps both names on one file system, which rename needs.
  temporary += ".tmp";
  return temporary;
}

bool AtomicFile::Replace(const std::filesystem::path& file, std::string_view contents,
                         std::string& error) {
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
      error = "cannot create folder " + folder.string() + ": " + code.message();
      return false;
    }
  }
  const std::filesystem::path temporary = TemporaryPath(file);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Failure("cannot create temporary file", errno);
    return false;
  }
  bool ok = WriteAll(fd, contents);
  if (!ok) error = Failure("cannot write temporary file", errno);
  // Flushed before the rename, or a power loss could leave the new name on incomplete data.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = Failure("cannot flush temporary file", errno);
  }
  // Closed even after a failure, so no descriptor leaks; testing ok keeps the earlier message.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Failure("cannot close temporary file", errno);
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    error = Failure("cannot replace the file", errno);
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace engine
