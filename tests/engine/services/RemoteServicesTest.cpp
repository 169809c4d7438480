#include "engine/services/RemoteServices.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "RedisTestServer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/Leaderboard.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Waits for the link's thread; the bound only keeps a broken build from hanging.
bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

ServiceEndpoint At(int port) {
  std::string error;
  return *ServiceEndpoint::Parse("redis://127.0.0.1:" + std::to_string(port), error);
}

RedisLink::Settings Quick(int port, const std::filesystem::path& outbox = {}) {
  RedisLink::Settings settings(At(port));
  settings.outboxFile = outbox;
  settings.connectTimeout = std::chrono::milliseconds(200);
  settings.commandTimeout = std::chrono::milliseconds(500);
  settings.firstRetry = std::chrono::milliseconds(10);
  settings.longestRetry = std::chrono::milliseconds(50);
  return settings;
}

RuntimeConfig WithData(const std::filesystem::path& dir) {
  RuntimeConfig config;
  config.dataDir = dir;
  return config;
}

std::vector<std::string> Members(redisReply* reply) {
  std::vector<std::string> members;
  for (size_t i = 0; reply && i < reply->elements; ++i)
    members.emplace_back(reply->element[i]->str, reply->element[i]->len);
  return members;
}

TEST(RemoteServicesTest, ScoresFromSeveralDevicesRankByEachDevicesBest) {
  RedisTestServer server;
  ASSERT_TRUE(server.running()) << "redis-server did not start";
  const std::vector<std::vector<int64_t>> scoresPerDevice = {{30, 10}, {5, 50, 40}, {20}};
  std::vector<std::string> ids;
  for (const auto& scores : scoresPerDevice) {
    kestrel::test::TempFolder data;
    Runtime runtime(WithData(data.path()));
    RemoteServices::Of(runtime).Connect(Quick(server.port()));
    for (int64_t score : scores) Leaderboard::Of(runtime).SubmitScore(score);
    ids.push_back(RemoteServices::Of(runtime).deviceId());
    ASSERT_TRUE(
        Eventually([&] { return RemoteServices::Of(runtime).link()->waitingCount() == 0; }));
  }
  auto ranking = server.Command("ZREVRANGE kestrel:board:highscore 0 -1 WITHSCORES");
  ASSERT_TRUE(ranking);
  const auto words = Members(ranking.get());
  const std::vector<std::string> expected = {ids[1], "50", ids[0], "30", ids[2], "20"};
  EXPECT_EQ(words, expected) << "one entry per device, its best, highest first";
}

TEST(RemoteServicesTest, EventsGoToTheStreamWithTheirFields) {
  RedisTestServer server;
  ASSERT_TRUE(server.running()) << "redis-server did not start";
  kestrel::test::TempFolder data;
  Runtime runtime(WithData(data.path()));
  RemoteServices::Of(runtime).Connect(Quick(server.port()));
  Analytics::Of(runtime).SendEvent("level_start", {{"level", 3}, {"mode", "daily"}});
  ASSERT_TRUE(Eventually([&] { return RemoteServices::Of(runtime).link()->sentCount() == 1; }));
  auto entries = server.Command("XRANGE kestrel:events - +");
  ASSERT_TRUE(entries && entries->elements == 1);
  const auto fields = Members(entries->element[0]->element[1]);
  ASSERT_EQ(fields.size(), 12u);
  EXPECT_EQ(fields[0], "event");
  EXPECT_EQ(fields[1], "level_start");
  EXPECT_EQ(fields[2], "time");
  EXPECT_EQ(fields[5], RemoteServices::Of(runtime).deviceId());
  EXPECT_EQ(fields[8], "param:level");
  EXPECT_EQ(fields[9], "3");
  EXPECT_EQ(fields[11], "daily");
  EXPECT_FALSE(std::filesystem::exists(data / Analytics::kFileName))
      << "with the shared services the local event file is not written";
}

TEST(RemoteServicesTest, AServerKilledMidRunAndRestartedLosesNoEvent) {
  RedisTestServer server;
  ASSERT_TRUE(server.running()) << "redis-server did not start";
  kestrel::test::TempFolder data;
  const auto outbox = data / ServiceOutbox::kFileName;
  std::set<std::string> expected;
  auto post = [&](RedisLink& link, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      const std::string id = "e" + std::to_string(i);
      link.Post({"XADD", "kestrel:events", "*", "eid", id});
      expected.insert(id);
    }
  };
  std::vector<std::string> said;
  {
    RedisLink link(Quick(server.port(), outbox));
    post(link, 0, 20);
    ASSERT_TRUE(Eventually([&] { return link.waitingCount() == 0; }));
    server.Kill();
    expected.clear();  // the server kept nothing (no persistence): count from here
    post(link, 20, 30);
    ASSERT_TRUE(Eventually([&] { return !link.connected(); }));
    post(link, 50, 10);
    EXPECT_EQ(link.waitingCount(), 40u);
    for (auto& line : link.TakeMessages()) said.push_back(line);
  }  // the game ends while the server is down
  ASSERT_TRUE(server.Start());
  RedisLink next(Quick(server.port(), outbox));
  post(next, 60, 5);
  ASSERT_TRUE(Eventually([&] { return next.waitingCount() == 0; }));
  for (auto& line : next.TakeMessages()) said.push_back(line);

  auto entries = server.Command("XRANGE kestrel:events - +");
  ASSERT_TRUE(entries);
  std::set<std::string> arrived;
  for (size_t i = 0; i < entries->elements; ++i)
    arrived.insert(Members(entries->element[i]->element[1]).at(1));
  EXPECT_EQ(arrived, expected);
  EXPECT_EQ(entries->elements, expected.size()) << "each event once";
  int outages = 0;
  for (const auto& line : said) outages += line.find("is not reachable") != std::string::npos;
  EXPECT_EQ(outages, 1) << "the outage is reported once, not per retry";
}

TEST(RemoteServicesTest, ADeadOrSilentServerNeverHoldsUpTheCaller) {
  // A server that takes the connection and never answers: the link's thread hangs on its
  // reply while the game goes on posting.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  socklen_t length = sizeof(address);
  getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);

  for (int port : {static_cast<int>(ntohs(address.sin_port)), RedisTestServer::FreePort()}) {
    kestrel::test::TempFolder data;
    Runtime runtime(WithData(data.path()));
    auto& services = RemoteServices::Of(runtime);
    services.Connect(Quick(port));
    for (int frame = 0; frame < 60; ++frame) {
      Leaderboard::Of(runtime).SubmitScore(frame);
      Analytics::Of(runtime).SendEvent("frame");
      runtime.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(services.link()->sentCount(), 0u);
    EXPECT_GT(services.link()->waitingCount(), 0u);
  }
  close(silent);
}

}  // namespace
}  // namespace engine
