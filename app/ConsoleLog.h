#pragma once
// Where the program's log goes: game lines on standard output exactly as logged, engine
// diagnostics on standard error, and everything to a log file in the data folder.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace app {

class ConsoleLog : public engine::LogSink {
 public:
  ConsoleLog(bool echoGameLines, const std::filesystem::path& logFile);
  ~ConsoleLog() override;
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  void Write(const engine::LogEntry& entry) override;

 private:
  bool echoGameLines_;
  std::ofstream file_;
};

}  // namespace app
