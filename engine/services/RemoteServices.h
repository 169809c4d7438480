#pragma once
// The shared back-end of the leaderboard and analytics: a Redis server that a fleet of
// devices writes to. Off until Connect is called (the program's --services option).
//
// A score goes into the board's sorted set "kestrel:board:NAME" as the device's best
// (ZADD ... GT, the device id as member); an event is appended to the stream
// "kestrel:events" with its name, time, device, a run-unique event id and its parameters
// (each as a field "param:NAME"). Sending happens on the link's thread.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/System.h"
#include "engine/services/RedisLink.h"

namespace engine {

class Runtime;

class RemoteServices : public System {
 public:
  static constexpr const char* kBoardPrefix = "kestrel:board:";
  static constexpr const char* kEventStream = "kestrel:events";

  explicit RemoteServices(Runtime& runtime);
  ~RemoteServices() override;

  static RemoteServices& Of(Runtime& runtime);

  /// Starts sending to the server at `endpoint`. The device id and the outbox live in the
  /// data folder (in memory when there is none). `tuning` overrides the link's timings.
  void Connect(const ServiceEndpoint& endpoint);
  void Connect(RedisLink::Settings settings);
  bool enabled() const { return link_ != nullptr; }

  void SubmitScore(std::string_view board, int64_t score);
  void SendEvent(std::string_view name, const std::string& time, const nlohmann::json& parameters);

  const std::string& deviceId() const { return deviceId_; }
  /// Null until Connect.
  const RedisLink* link() const { return link_.get(); }

  /// Passes the link's news on to the engine log.
  void OnInput() override;

 private:
  void ReportNews();

  Runtime& runtime_;
  std::string deviceId_;
  std::string runToken_;
  uint64_t sequence_ = 0;
  std::unique_ptr<RedisLink> link_;
};

}  // namespace engine
