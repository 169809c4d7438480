#pragma once
// A blocking HTTP client (libcurl) for http and https addresses only.
//
// Get blocks the calling thread until the response, a failure or the time-out. Addresses
// of any other scheme (file, ftp, ...), with credentials, spaces or control characters
// are refused before anything is sent; redirects are followed to http and https only.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/services/HttpResponse.h"

namespace engine {

struct HttpRequestOptions {
  /// Whole request, seconds; typical 10.
  double timeoutSeconds = 10.0;
  /// Connection set-up, seconds; never longer than the whole request.
  double connectTimeoutSeconds = 5.0;
  /// Bytes of body kept; the rest is dropped and `truncated` set.
  size_t maxBodyBytes = size_t{1} << 20;
  int maxRedirects = 5;
};

class HttpClient {
 public:
  /// A blocking GET of `url`.
  static HttpResponse Get(std::string_view url, const HttpRequestOptions& options = {});
  /// Empty when `url` may be fetched, else why not.
  static std::string CheckUrl(std::string_view url);

  /// While set, every Get fails at once without touching the network (offline runs and
  /// tests, where a name look-up could otherwise wait for its time-out).
  static void SetOffline(bool offline);
  static bool offline();
};

}  // namespace engine
