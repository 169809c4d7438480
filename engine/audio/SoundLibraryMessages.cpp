#include "engine/audio/SoundLibraryMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"

namespace engine {
namespace {

std::thread::id mainThread;

// The log's sinks live on the main loop: a line from another thread is dropped.
void Keep(const std::string& text) {
  if (std::this_thread::get_id() == mainThread) Log::LibraryMessage(text);
}

void FromSdl(void*, int, SDL_LogPriority, const char* message) {
  Keep(std::string("SDL: ") + (message ? message : ""));
}

// ALSA's handler type: file, line, function, error number, then a printf format.
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);

__attribute__((format(printf, 5, 6))) void FromAlsa(const char* file, int line,
                                                    const char* function, int, const char* fmt,
                                                    ...) {
  char text[512] = "";
  if (fmt != nullptr) {
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
  }
  Keep(std::string("ALSA: ") + (file ? file : "") + ":" + std::to_string(line) + " " +
       (function ? function : "") + ": " + text);
}

}  // namespace

void SoundLibraryMessages::Route(const SdlLibrary& sdl) {
  static bool routed = false;
  if (routed) return;
  routed = true;
  mainThread = std::this_thread::get_id();
  sdl.LogSetOutputFunction(FromSdl, nullptr);
  // SDL opens ALSA itself later; opening it first (and keeping it) lets the handler be set
  // on the same library. Without ALSA there is nothing to quiet.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
    if (auto set = reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(FromAlsa);
  }
}

}  // namespace engine
