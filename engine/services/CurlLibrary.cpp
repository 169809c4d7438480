/*
 * Opens libcurl at run time and fills a table of function pointers, which callers use instead of
 * linking to the library. Get does this on the first call and afterwards hands out the same table
 * or the same failure reason.
 */
#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

template <typename F>
bool Resolve(void* library, const char* name, F& out, std::string& error) {
  // The target type F comes from the member being filled, so each pointer keeps the signature
  // declared in curl's header.
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out) error = std::string(kLibrary) + " has no " + name;
  return out != nullptr;
}

}  // namespace

bool CurlLibrary::Open(std::string& error) {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept for the whole program
  if (!library) {
    const char* why = dlerror();
    error = std::string("the HTTP library cannot be loaded: ") + (why ? why : kLibrary);
    return false;
  }
  decltype(&curl_global_init) globalInit = nullptr;
  // The first missing symbol stops the chain, so `error` names that one.
  if (!Resolve(library, "curl_global_init", globalInit, error) ||
      !Resolve(library, "curl_easy_init", easyInit, error) ||
      !Resolve(library, "curl_easy_cleanup", easyCleanup, error) ||
      !Resolve(library, "curl_easy_setopt", easySetopt, error) ||
      !Resolve(library, "curl_easy_perform", easyPerform, error) ||
      !Resolve(library, "curl_easy_getinfo", easyGetinfo, error) ||
      !Resolve(library, "curl_easy_strerror", easyStrerror, error) ||
      !Resolve(library, "curl_free", freeText, error) ||
      !Resolve(library, "curl_url", urlNew, error) ||
      !Resolve(library, "curl_url_cleanup", urlCleanup, error) ||
      !Resolve(library, "curl_url_set", urlSet, error) ||
      !Resolve(library, "curl_url_get", urlGet, error))
    return false;
  // Runs before Get can hand out the table, so no caller makes a handle before the global set-up.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = "the HTTP library could not be set up";
    return false;
  }
  return true;
}

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  static std::string failure;
  // A static initialiser runs once even when threads arrive together. A failure is kept as well:
  // later calls do not retry the load.
  static const CurlLibrary* loaded = [] {
    static CurlLibrary library;
    return library.Open(failure) ? &library : nullptr;
  }();
  if (!loaded) error = failure;
  return loaded;
}

}  // namespace engine
