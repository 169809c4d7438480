#pragma once
// An exclusive hold on a data folder, so that two copies of the game never write the same
// files at once. Held through flock on a lock file in the folder: the system lets it go
// when the process ends, however it ends, so a crash never leaves the folder locked.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
 public:
  static constexpr const char* kFileName = "kestrel.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Takes the lock without waiting. False with `error` when another process (or another
  /// lock in this one) holds it, or the lock file cannot be made.
  bool Acquire(const std::filesystem::path& folder, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
