#pragma once
// The log: game lines exactly as the game writes them, plus engine diagnostics kept apart.
//
// Game lines (Message/Warning/Error) are what the game itself says; the headless driver
// prints them on standard output, one per line. Engine lines (Engine*) are the engine's
// own diagnostics (bad files, missing fonts, script failures) and go to standard error.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Library: what outside libraries say on their own (the sound library probing devices);
/// kept in the log file, not shown on the terminal.
enum class LogChannel { Game, Engine, Library };
enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogChannel channel = LogChannel::Game;
  LogLevel level = LogLevel::Info;
  std::string text;  ///< Exactly as logged; the marks of warnings and errors are added by sinks.
};

/// Receives every entry. Sinks are called on the main loop, in the order they were added.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  /// A game line, exactly as given.
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  /// Engine diagnostics.
  static void EngineInfo(std::string_view text);
  static void EngineWarning(std::string_view text);
  static void EngineError(std::string_view text);
  static void LibraryMessage(std::string_view text);

  static void Write(LogChannel channel, LogLevel level, std::string_view text);

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  /// The text a console or log file shows for an entry: warnings and errors are marked.
  static std::string Decorated(const LogEntry& entry);

 private:
  static std::vector<LogSink*>& Sinks();
};

}  // namespace engine
