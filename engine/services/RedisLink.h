#pragma once
// The connection to a Redis server, on a thread of its own so that a dead or slow server
// never holds up a frame.
//
// Posted commands go to the outbox (on disk when it has a file) before they are sent, and
// leave it once the server has answered them. While the server cannot be reached the link
// retries with a growing pause and says so once; commands posted meanwhile wait in the
// outbox, also across a restart. A command may reach the server twice when the connection
// breaks between the server's work and its answer: what is sent must bear repeating.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/ServiceEndpoint.h"
#include "engine/services/ServiceOutbox.h"

struct redisContext;

namespace engine {

class RedisLink {
 public:
  struct Settings {
    explicit Settings(ServiceEndpoint at) : endpoint(std::move(at)) {}
    ServiceEndpoint endpoint;
    std::filesystem::path outboxFile;  // empty: the outbox lives in memory
    size_t outboxLimit = 10000;
    std::chrono::milliseconds connectTimeout{500};
    std::chrono::milliseconds commandTimeout{1000};
    std::chrono::milliseconds firstRetry{100};
    std::chrono::milliseconds longestRetry{2000};
    size_t batch = 256;  // commands sent in one round trip
  };

  explicit RedisLink(Settings settings);
  /// Stop()s.
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  /// Queues a command (its words, e.g. {"ZADD", key, "GT", "10", member}); never waits for
  /// the network.
  void Post(ServiceOutbox::Command command);

  /// Sends what it can while the server answers, keeps the rest in the outbox, and ends the
  /// thread. Commands posted later wait in memory only. Safe to call twice.
  void Stop();

  /// Commands posted (or left by an earlier run) that the server has not answered yet.
  size_t waitingCount() const { return waiting_.load(); }
  /// Commands the server has answered in this run.
  uint64_t sentCount() const { return sent_.load(); }
  bool connected() const { return connected_.load(); }
  /// Lines for the engine log since the last call (the log belongs to the main thread).
  std::vector<std::string> TakeMessages();

 private:
  void Run();
  void TakeInbox();
  bool Connect();
  bool SendBatch();
  void Disconnect(const std::string& reason);
  void PauseBeforeRetry(std::chrono::milliseconds pause);
  void Say(std::string message);
  void CollectOutboxMessages();

  const Settings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<ServiceOutbox::Command> inbox_;  // guarded by mutex_
  std::vector<std::string> messages_;          // guarded by mutex_
  bool stopping_ = false;                      // guarded by mutex_
  std::atomic<size_t> waiting_{0};
  std::atomic<uint64_t> sent_{0};
  std::atomic<bool> connected_{false};

  // The worker thread's own.
  ServiceOutbox outbox_;
  redisContext* context_ = nullptr;
  bool reportedDown_ = false;
  bool everConnected_ = false;

  std::thread worker_;
};

}  // namespace engine
