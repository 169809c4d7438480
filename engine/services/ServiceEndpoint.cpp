#include "engine/services/ServiceEndpoint.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kScheme = "redis://";

bool IsHostNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool IsIpv6Character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

}  // namespace

std::optional<ServiceEndpoint> ServiceEndpoint::Parse(std::string_view text, std::string& error) {
  const std::string quoted = "'" + std::string(text) + "'";
  if (!text.starts_with(kScheme)) {
    error = quoted + " is not a redis://HOST:PORT address";
    return std::nullopt;
  }
  std::string_view rest = text.substr(kScheme.size());
  if (rest.find('@') != std::string_view::npos) {
    // A password in the address would end up in logs and process lists.
    error = "the services address must not carry a user or password";
    return std::nullopt;
  }
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  std::string_view host;
  std::string_view port;
  if (rest.starts_with('[')) {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) {
      error = quoted + " has an unclosed '[' around its host";
      return std::nullopt;
    }
    // For "[::1]:6400" the bracket closes at index 4, so the host is the 3 characters "::1" and
    // ":6400" is left for the port.
    host = rest.substr(1, close - 1);
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty() && !after.starts_with(':')) {
      error = quoted + " has text after its host";
      return std::nullopt;
    }
    if (!after.empty()) port = after.substr(1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsIpv6Character)) {
      error = quoted + " has an invalid IPv6 host";
      return std::nullopt;
    }
  } else {
    // An IPv6 host needs its brackets: a bare "::1" splits at its first colon, leaves an empty
    // host and is refused.
    const auto colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string_view::npos) port = rest.substr(colon + 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostNameCharacter)) {
      error = quoted + " has no valid host name";
      return std::nullopt;
    }
  }
  int number = kDefaultPort;
  // The second test catches "myhost:", whose port is empty: it is refused, while "myhost" gets the
  // default port.
  if (!port.empty() || rest.ends_with(':')) {
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    // Comparing end refuses trailing text such as "6400x", which from_chars would read as 6400.
    if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
      error = quoted + " needs a port between 1 and 65535";
      return std::nullopt;
    }
  }
  return ServiceEndpoint(std::string(host), number);
}

std::string ServiceEndpoint::ToText() const {
  // Only an IPv6 host can contain a colon; the brackets keep it apart from the port, as in
  // "[::1]:6400".
  const bool ipv6 = host_.find(':') != std::string::npos;
  return (ipv6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

}  // namespace engine
