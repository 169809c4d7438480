#pragma once
// The windowing, input and sound library, opened the first time a window or a sound device
// is. A headless run (a script, a benchmark, a test) loads neither it nor the score of
// libraries it pulls in (X, Wayland, sound servers): several megabytes less memory and a
// quicker start.
#include <SDL.h>

#include <string>

// Every function of the library the engine and the program call.
#define KESTREL_SDL_FUNCTIONS(X) \
  X(ClearQueuedAudio)            \
  X(CloseAudioDevice)            \
  X(CreateWindow)                \
  X(DestroyWindow)               \
  X(GL_CreateContext)            \
  X(GL_DeleteContext)            \
  X(GL_GetCurrentContext)        \
  X(GL_GetDrawableSize)          \
  X(GL_MakeCurrent)              \
  X(GL_ResetAttributes)          \
  X(GL_SetAttribute)             \
  X(GL_SetSwapInterval)          \
  X(GL_SwapWindow)               \
  X(GetCurrentAudioDriver)       \
  X(GetCurrentVideoDriver)       \
  X(GetDisplayUsableBounds)      \
  X(GetError)                    \
  X(GetPerformanceCounter)       \
  X(GetPerformanceFrequency)     \
  X(GetQueuedAudioSize)          \
  X(GetTouchDeviceType)          \
  X(GetWindowDisplayIndex)       \
  X(GetWindowID)                 \
  X(GetWindowSize)               \
  X(InitSubSystem)               \
  X(LogSetOutputFunction)        \
  X(OpenAudioDevice)             \
  X(PauseAudioDevice)            \
  X(PollEvent)                   \
  X(QueueAudio)                  \
  X(QuitSubSystem)               \
  X(SetHint)                     \
  X(SetWindowSize)               \
  X(SetWindowTitle)              \
  X(WaitEventTimeout)            \
  X(WasInit)

namespace engine {

class SdlLibrary {
 public:
  /// The library, loaded on the first call; nullptr when it cannot be, with the reason in
  /// `error`.
  static const SdlLibrary* Get(std::string& error);
  /// The library if it is in the process already (opened here, or linked by a test), else
  /// nullptr: "is video up?" is answered no without loading anything.
  static const SdlLibrary* Loaded();

#define KESTREL_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  KESTREL_SDL_FUNCTIONS(KESTREL_SDL_MEMBER)
#undef KESTREL_SDL_MEMBER

 private:
  SdlLibrary() = default;
  /// Resolves every function of the library opened as `handle`; false with `error` set.
  bool Resolve(void* handle, std::string& error);
};

}  // namespace engine
