#include "engine/services/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace engine {
namespace {

// A listening socket on a free loopback port.
int Listen(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 1) != 0) {
    ADD_FAILURE() << "cannot listen on the loopback address";
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Answers one request on the loopback address with a fixed response, then stops; it gives
// up after a few seconds if no request comes.
class OneShotServer {
 public:
  explicit OneShotServer(std::string response) : response_(std::move(response)) {
    listener_ = Listen(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  const std::string& request() const { return request_; }  // read after the Get returned

 private:
  void Serve() {
    if (listener_ < 0) return;
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 5000) != 1) return;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char buffer[4096];
    while (request_.find("\r\n\r\n") == std::string::npos) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 5000) != 1) break;
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request_.append(buffer, static_cast<size_t>(got));
    }
    send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
    close(client);
  }

  std::string response_;
  std::string request_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

std::string Response(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TEST(HttpClientTest, OnlyHttpAndHttpsAddressesAreAccepted) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"http://example.com/", true},
      {"https://example.com/page?x=1", true},
      {"HTTPS://Example.com", true},
      {"http://127.0.0.1:8080/a", true},
      {"", false},
      {"example.com", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/file", false},
      {"gopher://example.com", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http://exa mple.com/", false},
      {"http://example.com/\r\nHost: other", false},
      {"http://user:secret@example.com/", false},
  };
  for (const auto& c : cases) {
    const std::string problem = HttpClient::CheckUrl(c.url);
    EXPECT_EQ(problem.empty(), c.allowed) << c.url << ": " << problem;
  }
}

TEST(HttpClientTest, ARefusedAddressIsReportedWithoutARequest) {
  const HttpResponse response = HttpClient::Get("file:///etc/passwd");
  EXPECT_FALSE(response.ok());
  EXPECT_EQ(response.status, 0);
  EXPECT_TRUE(response.body.empty());
  EXPECT_NE(response.error.find("http"), std::string::npos) << response.error;
}

TEST(HttpClientTest, AClosedPortIsAnError) {
  int port = 0;
  const int fd = Listen(port);
  close(fd);  // nothing listens there now
  HttpRequestOptions options;
  options.timeoutSeconds = 5;
  const HttpResponse response =
      HttpClient::Get("http://127.0.0.1:" + std::to_string(port) + "/", options);
  EXPECT_FALSE(response.ok());
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST(HttpClientTest, OfflineNothingIsSent) {
  OneShotServer server(Response("200 OK", "hello"));
  HttpClient::SetOffline(true);
  const HttpResponse offline = HttpClient::Get(server.url());
  HttpClient::SetOffline(false);
  EXPECT_FALSE(offline.ok());
  EXPECT_EQ(offline.status, 0);
  const HttpResponse online = HttpClient::Get(server.url());
  EXPECT_EQ(online.body, "hello") << "the one request the server saw came after going online";
}

TEST(HttpClientTest, AResponseGivesItsStatusAndBody) {
  struct Case {
    const char* status;
    long code;
  };
  for (const Case c : {Case{"200 OK", 200}, Case{"299 Odd", 299}, Case{"404 Not Found", 404}}) {
    OneShotServer server(Response(c.status, "<html>kestrel</html>"));
    const HttpResponse response = HttpClient::Get(server.url("/page"));
    EXPECT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.status, c.code);
    EXPECT_EQ(response.body, "<html>kestrel</html>");
    EXPECT_EQ(server.request().rfind("GET /page HTTP/1.1\r\n", 0), 0u) << server.request();
  }
}

TEST(HttpClientTest, TheBodyIsCutAtTheByteLimit) {
  OneShotServer server(Response("200 OK", std::string(5000, 'x')));
  HttpRequestOptions options;
  options.maxBodyBytes = 80;
  const HttpResponse response = HttpClient::Get(server.url(), options);
  EXPECT_TRUE(response.ok()) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, std::string(80, 'x'));
  EXPECT_TRUE(response.truncated);
}

TEST(HttpClientTest, ARedirectToAnotherSchemeIsNotFollowed) {
  OneShotServer server(
      "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n");
  const HttpResponse response = HttpClient::Get(server.url());
  EXPECT_FALSE(response.ok());
  EXPECT_NE(response.error.find("file"), std::string::npos) << response.error;
  EXPECT_TRUE(response.body.empty());
}

}  // namespace
}  // namespace engine
