/*
 * Registers itself as a log sink for its lifetime and sends each entry to a console stream and, if
 * one is open, to a file.
 */
#include "app/ConsoleLog.h"

#include <iostream>

namespace app {

ConsoleLog::ConsoleLog(bool echoGameLines, const std::filesystem::path& logFile)
    : echoGameLines_(echoGameLines) {
  if (!logFile.empty()) {
    std::error_code ec;
    // The error is ignored on purpose of order: only the open that follows decides whether there
    // is a file.
    std::filesystem::create_directories(logFile.parent_path(), ec);
    file_.open(logFile, std::ios::out | std::ios::trunc);
  }
  engine::Log::AddSink(this);
  if (!logFile.empty() && !file_)
    engine::Log::EngineWarning("cannot write the log file " + logFile.string());
}

ConsoleLog::~ConsoleLog() {
  engine::Log::RemoveSink(this);
}

void ConsoleLog::Write(const engine::LogEntry& entry) {
  const std::string text = engine::Log::Decorated(entry);
  if (entry.channel == engine::LogChannel::Game) {
    if (echoGameLines_) std::cout << text << '\n';
  } else {
    std::cerr << "kestrel: " << text << '\n';
  }
  if (file_)
    file_ << (entry.channel == engine::LogChannel::Engine ? "[engine] " : "") << text << '\n';
}

}  // namespace app
