#pragma once
// Collects log entries while it lives; tests read what the code under test logged.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class LogCapture : public LogSink {
 public:
  LogCapture() { Log::AddSink(this); }
  ~LogCapture() override { Log::RemoveSink(this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override { entries_.push_back(entry); }

  /// Game lines only, in order, as logged.
  std::vector<std::string> GameLines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_)
      if (e.channel == LogChannel::Game) lines.push_back(e.text);
    return lines;
  }
  bool Contains(const std::string& text) const {
    for (const auto& e : entries_)
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
  const std::vector<LogEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace engine
