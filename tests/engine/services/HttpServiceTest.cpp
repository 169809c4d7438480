#include "engine/services/HttpService.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"

namespace engine {
namespace {

// A loopback port that nothing listens on: bound, then let go.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ADD_FAILURE() << "cannot bind on the loopback address";
  close(fd);
  return ntohs(address.sin_port);
}

// Runs frames until the request is done; false if it never was within a generous bound.
bool FramesUntilDone(Runtime& runtime, const HttpService::Request& request) {
  for (int i = 0; i < 2000 && !request.done(); ++i) {
    runtime.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return request.done();
}

TEST(HttpService, ABackgroundRequestAnswersThroughItsHandleAndItsThreadIsJoined) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  HttpService& http = HttpService::Of(runtime);
  const auto request =
      http.GetInBackground("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  ASSERT_TRUE(FramesUntilDone(runtime, *request));
  EXPECT_FALSE(request->response().ok());
  EXPECT_EQ(request->response().status, 0);
  runtime.Frame(1.0f / 60.0f);
  EXPECT_EQ(http.running(), 0u);
}

TEST(HttpService, RefusedAddressesFailOnTheirThreadToo) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  const auto request = HttpService::Of(runtime).GetInBackground("file:///etc/hostname");
  ASSERT_TRUE(FramesUntilDone(runtime, *request));
  EXPECT_NE(request->response().error.find("only http and https"), std::string::npos);
}

TEST(HttpService, AHandleLetGoEarlyIsStillSafe) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  HttpService::Of(runtime).GetInBackground("http://127.0.0.1:" + std::to_string(ClosedPort()));
  // The service waits for the thread when the runtime goes.
}

TEST(HttpService, ConnectivitySettingsKeepASensibleTimeOut) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  HttpService& http = HttpService::Of(runtime);
  EXPECT_EQ(http.connectivity().url, ConnectivityConfig{}.url);
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    ConnectivityConfig config;
    config.url = "http://127.0.0.1/";
    config.timeoutSeconds = bad;
    http.ConfigureConnectivity(config);
    EXPECT_EQ(http.connectivity().url, "http://127.0.0.1/");
    EXPECT_EQ(http.connectivity().timeoutSeconds, ConnectivityConfig{}.timeoutSeconds) << bad;
  }
}

}  // namespace
}  // namespace engine
