/*
 * Turns scores and events into Redis commands and hands them to a RedisLink, which sends them on
 * its own thread. Until Connect has made the link, scores and events are dropped silently. Connect
 * settles the device id and run token first, because the commands carry them. The link's messages
 * reach the engine log at the input step and once more on destruction.
 */
#include "engine/services/RemoteServices.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/services/DeviceIdentity.h"

namespace engine {

KESTREL_SYSTEM(RemoteServices, SystemOrder::RemoteServices);

namespace {

std::string FieldText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Other values become compact JSON, so 3 gives 3 and a list [1,2]. Invalid UTF-8 inside is
  // replaced, where the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

RemoteServices::RemoteServices(Runtime& runtime) : runtime_(runtime) {}

RemoteServices::~RemoteServices() {
  if (!link_) return;
  // Joining the thread first means no message can arrive after the last report.
  link_->Stop();
  ReportNews();  // its last words: what is left in the outbox, a failed write
}

RemoteServices& RemoteServices::Of(Runtime& runtime) {
  return runtime.GetSystem<RemoteServices>();
}

void RemoteServices::Connect(const ServiceEndpoint& endpoint) {
  Connect(RedisLink::Settings(endpoint));
}

void RemoteServices::Connect(RedisLink::Settings settings) {
  const auto& dataDir = runtime_.config().dataDir;
  deviceId_ = DeviceIdentity::LoadOrCreate(dataDir);
  runToken_ = DeviceIdentity::MakeId().substr(0, 12);
  if (!dataDir.empty() && settings.outboxFile.empty())
    settings.outboxFile = dataDir / ServiceOutbox::kFileName;
  // The old link must be gone before the new one starts, or two workers could use the same outbox
  // file at once.
  link_.reset();
  link_ = std::make_unique<RedisLink>(std::move(settings));
  TakePart(SystemPhase::Input, true);
}

void RemoteServices::SubmitScore(std::string_view board, int64_t score) {
  if (!link_) return;
  // GT lets a score only rise, so sending it twice or late does no harm: with 50 stored, 40
  // changes nothing.
  link_->Post({"ZADD", kBoardPrefix + std::string(board), "GT", std::to_string(score), deviceId_});
}

void RemoteServices::SendEvent(std::string_view name, const std::string& time,
                               const nlohmann::json& parameters) {
  if (!link_) return;
  // "*" lets the server choose the entry id, so a command sent twice makes two entries; both carry
  // the same eid, by which a reader can tell. The count starts at 1 in each run and the token
  // keeps runs apart, as in "0123456789ab-1".
  ServiceOutbox::Command command = {"XADD",
                                    kEventStream,
                                    "*",
                                    "event",
                                    std::string(name),
                                    "time",
                                    time,
                                    "device",
                                    deviceId_,
                                    "eid",
                                    runToken_ + "-" + std::to_string(++sequence_)};
  if (parameters.is_object()) {
    for (const auto& [key, value] : parameters.items()) {
      // The prefix keeps a parameter called "time" apart from the event's own time field.
      command.push_back("param:" + key);
      command.push_back(FieldText(value));
    }
  }
  link_->Post(std::move(command));
}

void RemoteServices::OnInput() {
  if (!link_) TakePart(SystemPhase::Input, false);  // nothing to hear from until Connect
  ReportNews();
}

void RemoteServices::ReportNews() {
  if (!link_) return;
  for (const auto& message : link_->TakeMessages()) Log::EngineInfo(message);
}

}  // namespace engine
