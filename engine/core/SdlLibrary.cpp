/*
 * Opens the SDL2 shared library at run time and fills one table of function pointers shared by the
 * whole process. Get loads it on demand and remembers a failure; Loaded only looks for a copy
 * already in the process and then goes through Get to fill the table. The mutex guards the state,
 * while the atomic pointer lets Loaded answer without locking once the table is complete.
 */
#include "engine/core/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct State {
  std::atomic<const SdlLibrary*> loaded{nullptr};
  std::mutex mutex;
  bool tried = false;  // a load that failed is not tried again
  // Not linked into the program: only our own load can bring it in after that.
  bool absent = false;
  std::string failure;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

bool SdlLibrary::Resolve(void* handle, std::string& error) {
#define KESTREL_SDL_RESOLVE(name)                                       \
  name = reinterpret_cast<decltype(name)>(dlsym(handle, "SDL_" #name)); \
  if (!name) {                                                          \
    error = std::string(kLibrary) + " has no SDL_" #name;               \
    return false;                                                       \
  }
  // For CreateWindow this looks up "SDL_CreateWindow" and stores it in the member CreateWindow;
  // the first missing name ends the search.
  KESTREL_SDL_FUNCTIONS(KESTREL_SDL_RESOLVE)
#undef KESTREL_SDL_RESOLVE
  return true;
}

const SdlLibrary* SdlLibrary::Get(std::string& error) {
  State& state = Shared();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.loaded.load() && !state.tried) {
    state.tried = true;
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_GLOBAL);  // kept for the whole program
    if (!handle) {
      const char* why = dlerror();
      state.failure =
          std::string("the window and sound library cannot be loaded: ") + (why ? why : kLibrary);
    } else {
      static SdlLibrary library;
      // The table is published only when every function was found, so callers never see a partly
      // filled one.
      if (library.Resolve(handle, state.failure)) state.loaded.store(&library);
    }
  }
  const SdlLibrary* loaded = state.loaded.load();
  if (!loaded) error = state.failure;
  return loaded;
}

const SdlLibrary* SdlLibrary::Loaded() {
  State& state = Shared();
  if (const SdlLibrary* loaded = state.loaded.load(std::memory_order_acquire)) return loaded;
  {
    // The lock must end with this block: Get takes the same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.tried || state.absent) return state.loaded.load();
    void* present = dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!present) {
      state.absent = true;
      return nullptr;
    }
    dlclose(present);  // only drops the reference NOLOAD took; the library stays
  }
  std::string ignored;
  return Get(ignored);
}

}  // namespace engine
