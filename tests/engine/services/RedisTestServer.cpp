#include "RedisTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

RedisTestServer::RedisTestServer() : port_(FreePort()) {
  // A test running beside this one may be handed the same free port first: then ours could
  // not bind, and its server would answer in our place until that test stops it.
  for (int attempt = 0; attempt < 5 && !Start(); ++attempt) port_ = FreePort();
}

RedisTestServer::~RedisTestServer() {
  if (client_ != nullptr) redisFree(client_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

int RedisTestServer::FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

bool RedisTestServer::Start() {
  if (pid_ > 0) return true;
  const std::string port = std::to_string(port_);
  std::vector<std::string> words = {"redis-server", "--port",      port,       "--bind",
                                    "127.0.0.1",    "--save",      "",         "--appendonly",
                                    "no",           "--daemonize", "no",       "--loglevel",
                                    "warning",      "--logfile",   "/dev/null"};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Its output must not hold the test's pipes open, should it outlive the test.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, "redis-server", &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    pid_ = -1;
    return false;
  }
  // Up to ten seconds: a fully loaded machine (a whole suite in parallel) starts it slowly.
  for (int attempt = 0; attempt < 400; ++attempt) {
    if (client_ != nullptr) redisFree(client_);
    client_ = redisConnect("127.0.0.1", port_);
    if (client_ != nullptr && client_->err == 0) {
      if (Reply pong = Command("PING"); pong && pong->type == REDIS_REPLY_STATUS) {
        if (AnswersFromOurProcess()) return true;
        break;  // another test's server holds the port
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it could not start
        pid_ = -1;
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  Kill();
  return false;
}

bool RedisTestServer::AnswersFromOurProcess() {
  Reply info = Command("INFO server");
  if (!info || info->type != REDIS_REPLY_STRING) return false;
  const std::string text(info->str, info->len);
  const std::string key = "process_id:";
  const auto at = text.find(key);
  return at != std::string::npos && std::atol(text.c_str() + at + key.size()) == pid_;
}

void RedisTestServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  if (client_ != nullptr) redisFree(client_);
  client_ = nullptr;
}

RedisTestServer::Reply RedisTestServer::Command(const char* format, ...) {
  if (client_ == nullptr) return Reply(nullptr, freeReplyObject);
  va_list arguments;
  va_start(arguments, format);
  void* reply = redisvCommand(client_, format, arguments);
  va_end(arguments);
  return Reply(static_cast<redisReply*>(reply), freeReplyObject);
}

RedisTestServer::Reply RedisTestServer::CommandArgv(const std::vector<const char*>& words,
                                                    const std::vector<size_t>& lengths) {
  if (client_ == nullptr) return Reply(nullptr, freeReplyObject);
  void* reply = redisCommandArgv(client_, static_cast<int>(words.size()),
                                 const_cast<const char**>(words.data()), lengths.data());
  return Reply(static_cast<redisReply*>(reply), freeReplyObject);
}

}  // namespace engine
