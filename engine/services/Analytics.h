#pragma once
// The analytics tracker's back-end: named events with optional parameters.
//
// One per runtime (Analytics::Of(runtime)). Each event is appended as one JSON line
// ({"time": local wall-clock time, "event": name, "parameters": {...}}) to analytics.jsonl
// in the data folder; with no data folder events are only kept in memory. When the shared
// services are connected (RemoteServices), events go to the server instead of the file. The latest
// events are kept in memory in both cases, for tests and state dumps.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace engine {

class Runtime;

class Analytics : public System {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  /// How many of the latest events recentEvents() keeps.
  static constexpr size_t kRecentLimit = 64;

  explicit Analytics(Runtime& runtime);

  static Analytics& Of(Runtime& runtime);

  /// Sends an event. `parameters` must be a JSON object (or null for none); values that
  /// are not text, numbers or booleans are refused with an engine warning, as is an empty
  /// name. False when the event was refused or could not be written.
  bool SendEvent(std::string_view name, const nlohmann::json& parameters = nullptr);

  /// The latest events as written, oldest first.
  const std::deque<nlohmann::json>& recentEvents() const { return recent_; }
  /// Events sent in this run.
  size_t eventCount() const { return count_; }
  /// analytics.jsonl in the data folder; empty when events are kept in memory only.
  const std::filesystem::path& file() const { return file_; }

  /// Empty when `parameters` can be sent, else what is wrong with it.
  static std::string CheckParameters(const nlohmann::json& parameters);

 private:
  Runtime& runtime_;
  std::filesystem::path file_;
  std::deque<nlohmann::json> recent_;
  size_t count_ = 0;
  bool reportedWriteFailure_ = false;
};

}  // namespace engine
