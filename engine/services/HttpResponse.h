#pragma once
// What a blocking HTTP request gave back.
#include <string>

namespace engine {

struct HttpResponse {
  /// The HTTP status code; 0 when no response arrived.
  long status = 0;
  /// The body as received (up to the request's byte limit).
  std::string body;
  /// Empty when a response arrived, else what went wrong (bad address, refused, time-out).
  std::string error;
  /// The body was cut at the request's byte limit.
  bool truncated = false;

  /// A response arrived (whatever its status).
  bool ok() const { return error.empty(); }
};

}  // namespace engine
