/*
 * Sends each logged text to the registered sinks. The named functions only fix a channel and a
 * level; Write builds one entry and hands it to the sinks in the order they were added.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::vector<LogSink*>& Log::Sinks() {
  // Made on first use, so a sink may register while other globals are still being built.
  static std::vector<LogSink*> sinks;
  return sinks;
}

void Log::Write(LogChannel channel, LogLevel level, std::string_view text) {
  const LogEntry entry{channel, level, std::string(text)};
  // A sink may remove itself while writing; iterate over a copy.
  const std::vector<LogSink*> sinks = Sinks();
  for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::Message(std::string_view text) {
  Write(LogChannel::Game, LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogChannel::Game, LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogChannel::Game, LogLevel::Error, text);
}
void Log::EngineInfo(std::string_view text) {
  Write(LogChannel::Engine, LogLevel::Info, text);
}
void Log::EngineWarning(std::string_view text) {
  Write(LogChannel::Engine, LogLevel::Warning, text);
}
void Log::EngineError(std::string_view text) {
  Write(LogChannel::Engine, LogLevel::Error, text);
}

void Log::AddSink(LogSink* sink) {
  Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  auto& sinks = Sinks();
  // Erases every occurrence, so a sink added twice goes completely; an unknown one changes
  // nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

std::string Log::Decorated(const LogEntry& entry) {
  switch (entry.level) {
    case LogLevel::Warning:
      return "Warning: " + entry.text;
    case LogLevel::Error:
      return "Error: " + entry.text;
    case LogLevel::Info:
      break;
  }
  // Info text is returned unmarked, so game lines stay as written.
  return entry.text;
}

}  // namespace engine
