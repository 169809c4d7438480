#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/SdlLibrary.h"

namespace engine {
namespace {

std::string SdlError(const SdlLibrary& sdl) {
  const char* text = sdl.GetError();
  return text && *text ? text : "no further detail";
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "cannot open a window of " + std::to_string(options.width) + "x" +
            std::to_string(options.height) + " pixels";
    return nullptr;
  }
  const SdlLibrary* sdl = SdlLibrary::Get(error);
  if (!sdl) {
    error = "cannot open a window: " + error;
    return nullptr;
  }
  // Fingers are read as fingers; a mouse must never turn into a touch.
  sdl->SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window: no display available (" + SdlError(*sdl) + ")";
    return nullptr;
  }
  // With no display SDL falls back to drawing nowhere; that is no window to play in,
  // unless someone asked for it by name.
  const std::string driver = sdl->GetCurrentVideoDriver() ? sdl->GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a window: no display available";
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->sdl_ = sdl;
  window->gles_ = options.openGLES;

  sdl->GL_ResetAttributes();
  if (options.openGLES) {
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  sdl->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl->GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  sdl->GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  sdl->GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The scene is drawn off screen and copied in, so the window needs no depth of its own.
  sdl->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ = sdl->CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!window->window_) {
    error = "cannot open a window: " + SdlError(*sdl);
    return nullptr;
  }
  window->context_ = sdl->GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("cannot create an ") +
            (options.openGLES ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
            " context: " + SdlError(*sdl);
    return nullptr;
  }
  sdl->GL_MakeCurrent(window->window_, window->context_);
  const int version = epoxy_gl_version();
  const int needed = options.openGLES ? 30 : 33;
  if (version < needed || epoxy_is_desktop_gl() == options.openGLES) {
    error = "the graphics driver offers OpenGL " + std::string(epoxy_is_desktop_gl() ? "" : "ES ") +
            std::to_string(version / 10) + "." + std::to_string(version % 10) + ", " +
            (options.openGLES ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed";
    return nullptr;
  }
  window->SetVsync(options.vsync);
  return window;
}

Window::~Window() {
  if (context_) {
    sdl_->GL_MakeCurrent(window_, context_);
    // Listeners may remove themselves while being told.
    auto listeners = std::move(closeListeners_);
    for (auto& [id, listener] : listeners) listener();
    sdl_->GL_DeleteContext(context_);
  }
  if (window_) sdl_->DestroyWindow(window_);
  // The video subsystem stays up until the process ends: shutting it down unloads the X
  // and GL libraries, and what they leave behind could no longer be told from our own leaks.
}

void Window::SwapBuffers() {
  sdl_->GL_SwapWindow(window_);
}

void Window::MakeCurrent() {
  sdl_->GL_MakeCurrent(window_, context_);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  sdl_->GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  sdl_->GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::SetTitle(const std::string& title) {
  sdl_->SetWindowTitle(window_, title.c_str());
}

bool Window::SetVsync(bool on) {
  if (!on) return sdl_->GL_SetSwapInterval(0) == 0;
  // Adaptive vsync tears a late frame instead of halving the rate; plain vsync otherwise.
  return sdl_->GL_SetSwapInterval(-1) == 0 || sdl_->GL_SetSwapInterval(1) == 0;
}

unsigned int Window::windowId() const {
  return sdl_->GetWindowID(window_);
}

int Window::AddCloseListener(std::function<void()> listener) {
  const int id = nextListenerId_++;
  closeListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Window::RemoveCloseListener(int id) {
  closeListeners_.erase(std::remove_if(closeListeners_.begin(), closeListeners_.end(),
                                       [id](const auto& entry) { return entry.first == id; }),
                        closeListeners_.end());
}

}  // namespace engine
