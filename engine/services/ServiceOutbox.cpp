/*
 * Keeps a bounded queue of commands in memory and mirrors it in a JSON Lines file. Load belongs
 * before the first Push: it adds the file's lines to the queue, so commands pushed earlier would
 * be taken in twice. Push appends to the file while the queue fits its limit; trimming and
 * DropFront rewrite it whole. Problems collect as messages until TakeMessages hands them over.
 */
#include "engine/services/ServiceOutbox.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/prefs/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Load compares this as a whole, so a file with another version number is replaced too, not read.
const nlohmann::json kHeader = {{"format", "kestrel-run-outbox"}, {"version", 1}};

std::string Line(const ServiceOutbox::Command& command) {
  // dump escapes line breaks inside a text, so a command stays on one line; invalid UTF-8 is
  // replaced instead of throwing.
  return nlohmann::json(command).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         "\n";
}

// ["SET","k"] is accepted; [] and ["SET",1] are refused. On false, `command` may be half filled.
bool ReadCommand(const std::string& line, ServiceOutbox::Command& command) {
  const auto json = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (!json.is_array() || json.empty()) return false;
  command.clear();
  for (const auto& part : json) {
    if (!part.is_string()) return false;
    command.push_back(part.get<std::string>());
  }
  return true;
}

}  // namespace

ServiceOutbox::ServiceOutbox(fs::path file, size_t limit) : file_(std::move(file)), limit_(limit) {}

void ServiceOutbox::Load() {
  std::error_code code;
  if (file_.empty() || !fs::exists(file_, code)) return;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  const bool headed =
      std::getline(in, line) && nlohmann::json::parse(line, nullptr, false) == kHeader;
  if (!headed) {
    Report("services: " + file_.string() + " is not an outbox; it is replaced");
    Rewrite();
    return;
  }
  size_t damaged = 0;
  Command command;
  while (std::getline(in, line)) {
    if (ReadCommand(line, command))
      commands_.push_back(command);
    else
      ++damaged;
  }
  if (damaged > 0)
    Report("services: " + std::to_string(damaged) + " damaged line(s) in " + file_.string() +
           " left out");
  if (commands_.size() > limit_) {
    // With a limit of 100 and 130 loaded, the 30 at the front go and dropped_ grows by 30.
    dropped_ += commands_.size() - limit_;
    commands_.erase(commands_.begin(), commands_.end() - static_cast<std::ptrdiff_t>(limit_));
  }
  // Brings the file in line with what was kept, so the next start does not report the same damage
  // again.
  if (damaged > 0 || dropped_ > 0) Rewrite();
}

void ServiceOutbox::Push(std::vector<Command> commands) {
  if (commands.empty()) return;
  for (auto& command : commands) commands_.push_back(std::move(command));
  if (commands_.size() <= limit_) {
    // Moving the elements out leaves commands.size() unchanged, so it still counts the new ones at
    // the back.
    Append({commands_.end() - static_cast<std::ptrdiff_t>(commands.size()), commands_.end()});
    return;
  }
  dropped_ += commands_.size() - limit_;
  commands_.erase(commands_.begin(), commands_.end() - static_cast<std::ptrdiff_t>(limit_));
  Rewrite();
}

void ServiceOutbox::DropFront(size_t count) {
  count = std::min(count, commands_.size());
  if (count == 0) return;
  commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(count));
  Rewrite();
}

std::vector<std::string> ServiceOutbox::TakeMessages() {
  // Drops are only counted until here, so many of them between two calls make one message.
  if (dropped_ > 0)
    messages_.push_back("services: the outbox is full (" + std::to_string(limit_) + "); " +
                        std::to_string(dropped_) + " oldest waiting command(s) dropped");
  dropped_ = 0;
  return std::exchange(messages_, {});
}

void ServiceOutbox::Rewrite() {
  if (file_.empty()) return;
  std::string text = kHeader.dump() + "\n";
  for (const auto& command : commands_) text += Line(command);
  std::string error;
  if (!AtomicFile::Replace(file_, text, error))
    ReportWriteFailure("services: outbox not saved: " + error);
}

void ServiceOutbox::Append(const std::vector<Command>& commands) {
  if (file_.empty()) return;
  std::error_code code;
  if (!fs::exists(file_, code)) {
    Rewrite();  // writes the header and everything waiting
    return;
  }
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  for (const auto& command : commands) out << Line(command);
  // The flush lets a failed write show in the stream state before it is tested.
  out.flush();
  if (!out) ReportWriteFailure("services: cannot append to " + file_.string());
}

void ServiceOutbox::Report(std::string message) {
  messages_.push_back(std::move(message));
}

void ServiceOutbox::ReportWriteFailure(std::string message) {
  if (reportedWriteFailure_) return;  // once: a full disk would otherwise flood the log
  reportedWriteFailure_ = true;
  Report(std::move(message));
}

}  // namespace engine
