// A program without a window or a sound device never loads the windowing library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SdlLibrary.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

bool InProcess() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
  // load it. A handle that is returned still counts as a reference, which dlclose gives back.
  void* present = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (present) dlclose(present);
  return present != nullptr;
}

TEST(SdlLibraryTest, AHeadlessRuntimeWithAnInterfaceLeavesTheLibraryUnloaded) {
  // With the library already present, the checks below could not tell whether the runtime had
  // loaded it, so the test stops here.
  ASSERT_FALSE(InProcess()) << "this test program must not link the library itself";
  Runtime runtime{FixtureConfig()};
  runtime.CreateObject("Canvas").AddComponent<Canvas>();
  for (int i = 0; i < 5; ++i) runtime.Frame(1.0f / 60.0f);
  EXPECT_EQ(SdlLibrary::Loaded(), nullptr);
  EXPECT_FALSE(InProcess());
}

TEST(SdlLibraryTest, OnceAskedForItIsLoadedWithEveryFunction) {
  std::string error;
  const SdlLibrary* sdl = SdlLibrary::Get(error);
  ASSERT_NE(sdl, nullptr) << error;
  EXPECT_TRUE(InProcess());
  EXPECT_EQ(SdlLibrary::Loaded(), sdl);
  EXPECT_EQ(sdl->WasInit(SDL_INIT_VIDEO), 0u);  // loading sets nothing up
}

}  // namespace
}  // namespace engine::coretest
