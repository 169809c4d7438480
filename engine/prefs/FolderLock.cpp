/*
 * Holds an exclusive advisory lock on a file in the folder while the descriptor in fd_ stays open.
 * Acquire gives up any lock it already had, then fails at once instead of waiting if another
 * holder has the file.
 */
#include "engine/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() {
  Release();
}

bool FolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  Release();
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    const int code = errno;
    ::close(fd);
    error = code == EWOULDBLOCK
                ? "the data folder " + folder.string() +
                      " is in use by another running copy of the game (close it or use "
                      "another data folder)"
                : "cannot lock the data folder " + folder.string() + ": " + std::strerror(code);
    return false;
  }
  fd_ = fd;
  return true;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  // Marks nothing as held, so a repeated Release does nothing.
  fd_ = -1;
}

}  // namespace engine
