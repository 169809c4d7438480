/*
 * Fetches http and https pages through the libcurl table with limits on time, redirects and body
 * size. Get first passes the address through CheckUrl, then honours the process-wide offline
 * switch, and only then sets up a transfer whose body arrives through WriteBody. Failures are
 * reported as text in the response's error; an HTTP status such as 404 is not a failure here and
 * comes back in `status`.
 */
#include "engine/services/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

#include "engine/services/CurlLibrary.h"

namespace engine {
namespace {

// The deleters carry the table because the clean-up functions are pointers found at run time.
struct CurlUrlDeleter {
  const CurlLibrary* curl;
  void operator()(CURLU* url) const { curl->urlCleanup(url); }
};
struct CurlEasyDeleter {
  const CurlLibrary* curl;
  void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
// Owns a string allocated by curl, which has to go back through curl's own free function.
struct CurlText {
  const CurlLibrary* curl;
  char* text = nullptr;
  ~CurlText() { curl->freeText(text); }
};

// Atomic because requests may run on other threads while the switch is changed.
std::atomic<bool> offlineMode{false};

struct BodySink {
  std::string* body;
  size_t limit;
  bool truncated = false;
};

// Appends what still fits. With a limit of 100 and 80 bytes held, a chunk of 50 adds 20, marks the
// body truncated and returns 0; curl takes any count other than the chunk's size as a write error
// and stops.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& sink = *static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  const size_t room = sink.limit > sink.body->size() ? sink.limit - sink.body->size() : 0;
  sink.body->append(data, std::min(bytes, room));
  if (bytes > room) {
    sink.truncated = true;
    return 0;  // the rest is not wanted: ends the transfer
  }
  return bytes;
}

// The lower bound matters: curl reads a timeout of 0 as no limit of its own, so 0 seconds becomes
// 1 ms. The upper bound of one day is 86,400,000 ms, which fits a 32-bit long.
long Milliseconds(double seconds) {
  return static_cast<long>(std::clamp(seconds, 0.001, 24.0 * 3600.0) * 1000.0);
}

}  // namespace

// Returns an empty text for an acceptable address. The plain text checks come first, so an address
// they refuse never causes the library to be loaded.
std::string HttpClient::CheckUrl(std::string_view url) {
  if (url.empty()) return "no address given";
  if (std::any_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
      }))
    return "the address contains spaces or control characters";
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return "the address has no http:// or https:// scheme";
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https")
    return "only http and https addresses are fetched, not " + scheme;

  std::string error;
  const CurlLibrary* curl = CurlLibrary::Get(error);
  if (!curl) return error;
  std::unique_ptr<CURLU, CurlUrlDeleter> parsed(curl->urlNew(), CurlUrlDeleter{curl});
  if (!parsed) return "out of memory";
  // A string_view need not end in a zero byte, and curl expects a C string.
  const std::string text(url);
  if (curl->urlSet(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return "the address is not a valid URL";
  CurlText host{curl};
  if (curl->urlGet(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK || !host.text ||
      !*host.text)
    return "the address names no host";
  CurlText user{curl};
  if (curl->urlGet(parsed.get(), CURLUPART_USER, &user.text, 0) == CURLUE_OK)
    return "addresses with credentials are not fetched";
  return {};
}

void HttpClient::SetOffline(bool offline) {
  offlineMode = offline;
}

bool HttpClient::offline() {
  return offlineMode;
}

HttpResponse HttpClient::Get(std::string_view url, const HttpRequestOptions& options) {
  HttpResponse response;
  response.error = CheckUrl(url);
  // The address is checked before the offline switch, so a bad address gets its own message even
  // when offline.
  if (!response.ok()) return response;
  if (offlineMode) {
    response.error = "offline: no request sent";
    return response;
  }

  const CurlLibrary* curl = CurlLibrary::Get(response.error);
  if (!curl) return response;
  std::unique_ptr<CURL, CurlEasyDeleter> handle(curl->easyInit(), CurlEasyDeleter{curl});
  if (!handle) {
    response.error = "the HTTP client could not be started";
    return response;
  }
  const std::string text(url);
  BodySink sink{&response.body, options.maxBodyBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* c = handle.get();
  curl->easySetopt(c, CURLOPT_URL, text.c_str());
  curl->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets are held to the same two schemes, since CheckUrl sees only the first address.
  curl->easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easySetopt(c, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
  curl->easySetopt(c, CURLOPT_HTTPGET, 1L);
  curl->easySetopt(c, CURLOPT_NOSIGNAL, 1L);  // safe off the main thread too
  const long total = Milliseconds(options.timeoutSeconds);
  curl->easySetopt(c, CURLOPT_TIMEOUT_MS, total);
  // Connecting is part of the whole transfer, so its limit is never set above the total.
  curl->easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                   std::min(total, Milliseconds(options.connectTimeoutSeconds)));
  curl->easySetopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl->easySetopt(c, CURLOPT_WRITEDATA, &sink);
  curl->easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl->easySetopt(c, CURLOPT_USERAGENT, "kestrel-run");

  const CURLcode result = curl->easyPerform(c);
  curl->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  response.truncated = sink.truncated;
  // A write error caused by reaching the body limit counts as success: the caller gets the first
  // part with `truncated` set.
  if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && sink.truncated)) return response;
  // The buffer holds curl's detailed message when there is one; otherwise the general text for the
  // code is used.
  response.error = errorText[0] ? errorText : curl->easyStrerror(result);
  response.status = response.status > 0 ? response.status : 0;
  return response;
}

}  // namespace engine
