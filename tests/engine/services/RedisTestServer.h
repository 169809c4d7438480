#pragma once
// A redis-server of the test's own on 127.0.0.1, on a free port, with no persistence:
// started in the constructor, stopped in the destructor. Kill() and Start() again on the
// same port stand for a server that dies and comes back.
#include <hiredis/hiredis.h>

#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RedisTestServer {
 public:
  RedisTestServer();
  ~RedisTestServer();
  RedisTestServer(const RedisTestServer&) = delete;
  RedisTestServer& operator=(const RedisTestServer&) = delete;

  /// Starts the server (again, after Kill) on port(); true once it answers PING as itself.
  bool Start();
  bool running() const { return pid_ > 0; }
  /// Ends it at once, as a crash would (SIGKILL).
  void Kill();

  int port() const { return port_; }
  std::string address() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  /// A reply to one command, or null when the server did not answer.
  using Reply = std::unique_ptr<redisReply, void (*)(void*)>;
  Reply Command(const char* format, ...);
  /// A command given as its words (for long ones).
  Reply CommandArgv(const std::vector<const char*>& words, const std::vector<size_t>& lengths);

  /// A port nothing listens on.
  static int FreePort();

 private:
  bool AnswersFromOurProcess();

  int port_;
  pid_t pid_ = -1;
  redisContext* client_ = nullptr;
};

}  // namespace engine
