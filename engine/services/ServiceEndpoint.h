#pragma once
// Where the shared services live: a Redis server named as redis://HOST:PORT.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ServiceEndpoint {
 public:
  static constexpr int kDefaultPort = 6379;

  /// Reads "redis://HOST[:PORT]". HOST is a name or an IPv4 address, or an IPv6 address in
  /// brackets. Anything else (another scheme, a user or password, a path, a port outside
  /// 1..65535) is refused with the reason in `error`.
  static std::optional<ServiceEndpoint> Parse(std::string_view text, std::string& error);

  const std::string& host() const { return host_; }
  int port() const { return port_; }
  /// "HOST:PORT", for messages.
  std::string ToText() const;

 private:
  ServiceEndpoint(std::string host, int port) : host_(std::move(host)), port_(port) {}

  std::string host_;
  int port_ = kDefaultPort;
};

}  // namespace engine
