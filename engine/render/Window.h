#pragma once
// The game's window with its OpenGL context (3.3 core, or OpenGL ES 3.0 for phone builds).
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class SdlLibrary;

struct WindowOptions {
  std::string title = "Kestrel Run";
  /// Portrait, like a phone held upright: a runner is seen from behind, down a long track.
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  /// Kept off screen (tests, screenshots); the drawing is the same.
  bool hidden = false;
  /// An OpenGL ES 3.0 context instead of desktop 3.3 core (what a phone gets).
  bool openGLES = false;
};

class Window {
 public:
  /// Opens the window, or returns nullptr with `error` saying why (no display, no GL 3.3).
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SwapBuffers();
  void MakeCurrent();
  /// Size in pixels of what GL draws into (differs from the window size on high-DPI screens).
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;
  void SetTitle(const std::string& title);
  /// Vsync on or off; false if the driver refused.
  bool SetVsync(bool on);

  bool isGLES() const { return gles_; }
  SDL_Window* sdlWindow() const { return window_; }
  unsigned int windowId() const;

  /// Called, context current, just before the context goes away (GPU resources let go).
  int AddCloseListener(std::function<void()> listener);
  void RemoveCloseListener(int id);

 private:
  Window() = default;

  const SdlLibrary* sdl_ = nullptr;  // set when opened: a window exists only with it
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  std::vector<std::pair<int, std::function<void()>>> closeListeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
