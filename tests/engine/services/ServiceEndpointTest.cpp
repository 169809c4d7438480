#include "engine/services/ServiceEndpoint.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ServiceEndpointTest, ReadsRedisAddresses) {
  struct Case {
    const char* text;
    const char* host;
    int port;
  };
  for (const Case& c : {Case{"redis://127.0.0.1:6380", "127.0.0.1", 6380},
                        Case{"redis://cache.example.net", "cache.example.net", 6379},
                        Case{"redis://db-1:1/", "db-1", 1}, Case{"redis://[::1]:7000", "::1", 7000},
                        Case{"redis://[fe80::2]", "fe80::2", 6379}}) {
    std::string error;
    const auto endpoint = ServiceEndpoint::Parse(c.text, error);
    ASSERT_TRUE(endpoint) << c.text << ": " << error;
    EXPECT_EQ(endpoint->host(), c.host) << c.text;
    EXPECT_EQ(endpoint->port(), c.port) << c.text;
  }
  std::string error;
  EXPECT_EQ(ServiceEndpoint::Parse("redis://[::1]:7000", error)->ToText(), "[::1]:7000");
}

TEST(ServiceEndpointTest, RefusesWhatIsNotAHostAndPort) {
  struct Case {
    const char* text;
    const char* problem;
  };
  for (const Case& c :
       {Case{"http://host:1", "is not a redis://HOST:PORT address"},
        Case{"127.0.0.1:6379", "is not a redis://HOST:PORT address"},
        Case{"redis://", "has no valid host name"}, Case{"redis://:6379", "has no valid host name"},
        Case{"redis://host:0", "needs a port between 1 and 65535"},
        Case{"redis://host:65536", "needs a port between 1 and 65535"},
        Case{"redis://host:", "needs a port between 1 and 65535"},
        Case{"redis://host:12ab", "needs a port between 1 and 65535"},
        Case{"redis://host/0", "has no valid host name"},
        Case{"redis://ho st", "has no valid host name"},
        Case{"redis://[::1", "has an unclosed '['"},
        Case{"redis://[::1]x", "has text after its host"},
        Case{"redis://user:secret@host:1", "must not carry a user or password"}}) {
    std::string error;
    EXPECT_FALSE(ServiceEndpoint::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " said: " << error;
    EXPECT_EQ(error.find("secret"), std::string::npos) << "a password is never repeated";
  }
}

}  // namespace
}  // namespace engine
