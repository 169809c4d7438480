#pragma once
// The sound library's own messages (SDL's log, and ALSA's error lines when SDL plays through
// ALSA) go to the log file instead of the terminal: a machine without a sound device then
// shows only the game's one warning about it.
namespace engine {

class SdlLibrary;

class SoundLibraryMessages {
 public:
  /// Installs the handlers; later calls do nothing. Call before the audio subsystem starts.
  static void Route(const SdlLibrary& sdl);
};

}  // namespace engine
