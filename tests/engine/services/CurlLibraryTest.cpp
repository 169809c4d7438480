// The HTTP library is opened on first use: a program that never checks or fetches an
// address does not load it at all.
#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/services/HttpClient.h"

namespace engine {
namespace {

bool CurlLoaded() {
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);  // only drops the reference NOLOAD added
  return library != nullptr;
}

// Before any test runs: linking the engine alone must not bring the library in.
const bool loadedAtStart = CurlLoaded();

TEST(CurlLibraryTest, LoadedOnlyOnceAnAddressIsChecked) {
  EXPECT_FALSE(loadedAtStart);
  EXPECT_EQ(HttpClient::CheckUrl("ftp://example.com/"),
            "only http and https addresses are fetched, not ftp");
  EXPECT_EQ(HttpClient::CheckUrl("https://example.com/scores"), "");
  EXPECT_TRUE(CurlLoaded());
  std::string error;
  const CurlLibrary* first = CurlLibrary::Get(error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(CurlLibrary::Get(error), first);  // opened once, for the whole program
  EXPECT_TRUE(error.empty());
}

}  // namespace
}  // namespace engine
