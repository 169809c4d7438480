#pragma once
// Commands for the shared services that have not reached the server yet, kept in a file
// so that they survive a restart, and bounded so that a long outage cannot fill the disk.
//
// Not thread-safe: the services' worker thread owns it. The file holds a header line and
// one JSON array of texts per command, oldest first.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ServiceOutbox {
 public:
  using Command = std::vector<std::string>;
  static constexpr const char* kFileName = "services-outbox.jsonl";

  /// `file` empty: memory only. `limit`: the most commands kept; the oldest go first.
  ServiceOutbox(std::filesystem::path file, size_t limit);

  /// Takes in what an earlier run left in the file. Damaged lines are left out.
  void Load();
  /// Adds commands at the back, in memory and in the file.
  void Push(std::vector<Command> commands);
  /// Forgets the `count` oldest commands (they reached the server).
  void DropFront(size_t count);

  const std::deque<Command>& commands() const { return commands_; }
  size_t size() const { return commands_.size(); }
  /// Commands dropped because the outbox was full, since the last TakeMessages.
  size_t droppedSinceLastReport() const { return dropped_; }
  /// What went wrong since the last call (for the engine log; the owner is another thread).
  std::vector<std::string> TakeMessages();

 private:
  void Rewrite();
  void Append(const std::vector<Command>& commands);
  void Report(std::string message);
  void ReportWriteFailure(std::string message);

  std::filesystem::path file_;
  size_t limit_;
  std::deque<Command> commands_;
  size_t dropped_ = 0;
  std::vector<std::string> messages_;
  bool reportedWriteFailure_ = false;
};

}  // namespace engine
