/*
 * Checks named events, keeps the latest ones in memory and passes each on to one destination: the
 * shared services when they are enabled, otherwise the data folder's file, if there is one.
 * Refused events leave no trace in the count or the recent list.
 */
#include "engine/services/Analytics.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/WallClock.h"
#include "engine/services/RemoteServices.h"

namespace engine {

KESTREL_SYSTEM(Analytics, SystemOrder::Analytics);

Analytics::Analytics(Runtime& runtime) : runtime_(runtime) {
  // Without a data folder the path stays empty, which SendEvent reads as memory only.
  if (!runtime.config().dataDir.empty()) file_ = runtime.config().dataDir / kFileName;
}

Analytics& Analytics::Of(Runtime& runtime) {
  return runtime.GetSystem<Analytics>();
}

std::string Analytics::CheckParameters(const nlohmann::json& parameters) {
  if (parameters.is_null()) return {};
  if (!parameters.is_object()) return "parameters must be an object";
  for (const auto& [key, value] : parameters.items()) {
    if (key.empty()) return "a parameter has an empty name";
    // Values must be flat: {"level": 1} passes, while a nested object, an array or a null value is
    // refused.
    if (!value.is_string() && !value.is_number() && !value.is_boolean())
      return "parameter '" + key + "' must be a text, a number or true/false";
  }
  return {};
}

bool Analytics::SendEvent(std::string_view name, const nlohmann::json& parameters) {
  if (name.empty()) {
    Log::EngineWarning("analytics: an event without a name is not sent");
    return false;
  }
  if (auto problem = CheckParameters(parameters); !problem.empty()) {
    Log::EngineWarning("analytics: event '" + std::string(name) + "' not sent: " + problem);
    return false;
  }
  nlohmann::json line = {
      {"time", runtime_.clock().Now().ToIsoText()},
      {"event", std::string(name)},
      {"parameters", parameters.is_null() ? nlohmann::json::object() : parameters}};
  // Counted and remembered before any delivery, so an event whose write fails is still included.
  ++count_;
  recent_.push_back(line);
  if (recent_.size() > kRecentLimit) recent_.pop_front();
  Log::EngineInfo("analytics: event '" + std::string(name) + "' sent");
  if (auto& remote = RemoteServices::Of(runtime_); remote.enabled()) {
    // The remote call's outcome is not looked at here; true means the event was handed over.
    remote.SendEvent(name, line["time"].get<std::string>(), line["parameters"]);
    return true;
  }
  if (file_.empty()) return true;

  // Invalid UTF-8 in a name or text is replaced rather than failing the whole line.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::error_code code;
  // The error code is not examined because a missing folder also makes the stream fail, and that
  // is tested below.
  std::filesystem::create_directories(file_.parent_path(), code);
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  if (out) return true;
  if (!reportedWriteFailure_) {  // once: a full disk would otherwise flood the log
    reportedWriteFailure_ = true;
    Log::EngineWarning("analytics: cannot append to " + file_.string());
  }
  return false;
}

}  // namespace engine
