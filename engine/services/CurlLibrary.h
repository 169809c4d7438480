#pragma once
// libcurl, opened the first time an address is checked or fetched. A program that never goes
// online (a headless run, a benchmark) loads neither it nor the score of libraries it pulls
// in: less start-up work and several megabytes less memory.
#include <curl/curl.h>

#include <string>

namespace engine {

class CurlLibrary {
 public:
  /// The library, set up once (curl_global_init); nullptr when it cannot be loaded, with
  /// the reason in `error`.
  static const CurlLibrary* Get(std::string& error);

  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_free) freeText = nullptr;
  decltype(&curl_url) urlNew = nullptr;
  decltype(&curl_url_cleanup) urlCleanup = nullptr;
  decltype(&curl_url_set) urlSet = nullptr;
  decltype(&curl_url_get) urlGet = nullptr;

 private:
  CurlLibrary() = default;
  /// Loads and resolves everything; false with `error` set.
  bool Open(std::string& error);
};

}  // namespace engine
