#include "game/services/InternetConnection.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/HttpService.h"
#include "tests/game/GameTestHarness.h"
#include "tests/game/services/LocalHttpServer.h"

namespace game {
namespace {

using test::LocalHttpServer;

constexpr const char* kMarker = "kestrel-marker";

class InternetConnectionTest : public test::GameTest {
 protected:
  /// Points the check at `url`, with a time-out of `timeoutSeconds`.
  void Configure(const std::string& url, double timeoutSeconds = 5.0) {
    engine::ConnectivityConfig config;
    config.url = url;
    config.marker = kMarker;
    config.timeoutSeconds = timeoutSeconds;
    engine::HttpService::Of(runtime).ConfigureConnectivity(config);
  }
  /// A scene with the check (`connection` as given); its first frame, the start, runs.
  void Start(bool connection = false) {
    Build(R"([{"name": "Check", "components": [{"type": "InternetConnection", "connection": )" +
          std::string(connection ? "true" : "false") + "}]}]");
    Step(1);
  }
  InternetConnection& check() { return Get<InternetConnection>("Check"); }
  /// Runs frames until the check has its answer (a bound of several seconds of waiting).
  bool FramesUntilAnswered() {
    for (int i = 0; i < 3000 && check().checking(); ++i) {
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return !check().checking();
  }
  std::vector<std::string> Lines() const { return log.GameLines(); }
};

struct PageCase {
  const char* name;
  int status;
  std::string body;
  std::vector<std::string> lines;
  bool connection;
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name;
}

class ConnectivityTableTest : public InternetConnectionTest,
                              public ::testing::WithParamInterface<PageCase> {};

const std::vector<std::string> kFound{"Connection found"};
const std::vector<std::string> kNone{"No Connection"};
const std::vector<std::string> kSilent{};

TEST_P(ConnectivityTableTest, AnswersAsThePageDoes) {
  const PageCase& c = GetParam();
  LocalHttpServer server(LocalHttpServer::Response(c.status, c.body));
  Configure(server.url());
  Start();
  ASSERT_TRUE(FramesUntilAnswered());
  EXPECT_EQ(Lines(), c.lines);
  EXPECT_EQ(check().connection, c.connection);
  EXPECT_EQ(server.requests(), 1);
}

const std::string kPage = "<!doctype html><title>" + std::string(kMarker) + "</title>";

INSTANTIATE_TEST_SUITE_P(
    Rows, ConnectivityTableTest,
    ::testing::Values(
        PageCase{"OkWithTheMarker", 200, kPage + std::string(5000, 'x'), kFound, true},
        PageCase{"LastSuccessStatus", 298, kPage, kFound, true},
        PageCase{"Status299IsNoSuccess", 299, kPage, kNone, false},
        PageCase{"NotFound", 404, kPage, kNone, false},
        PageCase{"ServerError", 500, kPage, kNone, false},
        PageCase{"BelowTwoHundred", 199, kPage, kNone, false},
        PageCase{"MarkerAfterCharacter80", 200, std::string(80, ' ') + kMarker, kSilent, false},
        PageCase{"MarkerAcrossCharacter80", 200, std::string(75, ' ') + kMarker, kSilent, false},
        PageCase{"MarkerEndingAtCharacter80", 200, std::string(66, ' ') + kMarker, kFound, true},
        PageCase{"ShortPageWithTheMarker", 200, kMarker, kFound, true},
        PageCase{"EmptyPageIsAnAnswer", 200, "", kSilent, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetConnectionTest, AnAnswerWithoutTheMarkerLeavesAnEarlierValue) {
  LocalHttpServer server(LocalHttpServer::Response(200, "hello"));
  Configure(server.url());
  Start(true);
  ASSERT_TRUE(FramesUntilAnswered());
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(check().connection);
}

TEST_F(InternetConnectionTest, NoConnectionClearsAnEarlierValue) {
  Configure("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  Start(true);
  ASSERT_TRUE(FramesUntilAnswered());
  EXPECT_EQ(Lines(), kNone);
  EXPECT_FALSE(check().connection);
}

TEST_F(InternetConnectionTest, AddressesThatAreNotHttpReadAsNoConnection) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "127.0.0.1", "",
                          "http://user:secret@127.0.0.1/"}) {
    SCOPED_TRACE(url);
    log.Clear();
    Configure(url);
    Start();
    ASSERT_TRUE(FramesUntilAnswered());
    EXPECT_EQ(Lines(), kNone);
  }
}

TEST_F(InternetConnectionTest, AShortPageIsPaddedToEightyCharactersWithZeros) {
  LocalHttpServer server(LocalHttpServer::Response(200, "short page"));
  Configure(server.url());
  Start();
  const std::string html = check().GetHtmlFromUri(server.url());
  ASSERT_EQ(html.size(), 80u);
  EXPECT_EQ(html.substr(0, 10), "short page");
  EXPECT_EQ(html.substr(10), std::string(70, '\0'));
}

TEST_F(InternetConnectionTest, OnlyTheFirstEightyCharactersAreKept) {
  LocalHttpServer server(LocalHttpServer::Response(200, std::string(100, 'a') + kMarker));
  Configure(server.url());
  Start();
  EXPECT_EQ(check().GetHtmlFromUri(server.url()), std::string(80, 'a'));
  LocalHttpServer missing(LocalHttpServer::Response(404, "gone"));
  EXPECT_EQ(check().GetHtmlFromUri(missing.url()), "");
}

TEST_F(InternetConnectionTest, FramesGoOnWhileThePageIsSlowToAnswer) {
  LocalHttpServer server(LocalHttpServer::Response(200, kPage), /*held=*/true);
  Configure(server.url(), 30.0);
  Start();
  // A check that held up the frame would sit here until its own time-out and fail below.
  for (int i = 0; i < 100 && server.requests() == 0; ++i) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(server.requests(), 1);
  const uint64_t before = runtime.time().frameCount;
  Step(60);
  EXPECT_EQ(runtime.time().frameCount, before + 60);
  EXPECT_TRUE(check().checking());
  EXPECT_TRUE(Lines().empty());
  server.Release();
  ASSERT_TRUE(FramesUntilAnswered());
  EXPECT_EQ(Lines(), kFound);
  EXPECT_TRUE(check().connection);
}

TEST_F(InternetConnectionTest, AnAnswerSlowerThanTheTimeOutIsNoConnection) {
  LocalHttpServer server(LocalHttpServer::Response(200, kPage), /*held=*/true);
  Configure(server.url(), 0.3);
  Start();
  const uint64_t started = runtime.time().frameCount;
  ASSERT_TRUE(FramesUntilAnswered());
  EXPECT_GT(runtime.time().frameCount, started + 1) << "frames ran while it waited";
  EXPECT_EQ(Lines(), kNone);
  EXPECT_FALSE(check().connection);
}

TEST_F(InternetConnectionTest, TheCheckRunsOncePerStart) {
  LocalHttpServer server(LocalHttpServer::Response(200, kPage));
  Configure(server.url());
  Start();
  ASSERT_TRUE(FramesUntilAnswered());
  Step(10);
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(Lines(), kFound);
}

TEST_F(InternetConnectionTest, ASceneLeftMidCheckDropsTheAnswer) {
  LocalHttpServer server(LocalHttpServer::Response(200, kPage), /*held=*/true);
  Configure(server.url(), 30.0);
  Start();
  Build("[]");
  Step(1);
  server.Release();
  auto& http = engine::HttpService::Of(runtime);
  for (int i = 0; i < 3000 && http.running() > 0; ++i) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  EXPECT_EQ(http.running(), 0u);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace game
