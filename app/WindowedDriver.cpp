/*
 * Plays the game's frames in a real window. Open brings up the window, then the renderer, then the
 * input; each Step or StepWith pumps the window's events and passes a frame length to Run, which
 * plays the frame and shows it; Close lets go in the reverse order of use. The length is the fixed
 * dt_ for a scripted Step, the caller's for StepWith, and otherwise measured. Play time and
 * statistics keep separate counters on one steady clock, and a zero counter means there is no
 * earlier frame to subtract.
 */
#include "app/WindowedDriver.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/VirtualTime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SdlLibrary.h"
#include "engine/input/SdlInputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace app {
namespace {

constexpr double kNominalFrame = 1.0 / 60.0;
constexpr int kPausedWaitMs = 100;
// Must match the unit NowTicks casts to: 20,000,000 nanosecond ticks divided by this give 0.02 s.
constexpr double kTicksPerSecond = 1e9;

uint64_t NowTicks() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

WindowedDriver::WindowedDriver(engine::Runtime& runtime, VirtualTime* clock, const Options& options)
    : runtime_(runtime), clock_(clock), options_(options), dt_(options.dt) {}

WindowedDriver::~WindowedDriver() {
  Close();
}

bool WindowedDriver::Open(std::string& error) {
  engine::WindowOptions wo;
  if (options_.width > 0) wo.width = options_.width;
  if (options_.height > 0) wo.height = options_.height;
  wo.vsync = !options_.noVsync;
  window_ = engine::Window::Open(wo, error);
  if (!window_) return false;
  const engine::SdlLibrary* sdl = engine::SdlLibrary::Loaded();  // the window opened it
  if (sdl && options_.width == 0 && options_.height == 0) {
    // The default portrait window on a short screen: shrink it, keeping its shape.
    SDL_Rect usable{};
    const int display = sdl->GetWindowDisplayIndex(window_->sdlWindow());
    if (display >= 0 && sdl->GetDisplayUsableBounds(display, &usable) == 0 && usable.h > 0 &&
        usable.h < wo.height) {
      // Takes nine tenths of the usable height and multiplies before dividing, so the integer
      // width keeps its proportion: 600 by 1200 with 1000 usable becomes 450 by 900.
      const int h = usable.h * 9 / 10;
      sdl->SetWindowSize(window_->sdlWindow(), wo.width * h / wo.height, h);
    }
  }
  // Kept like any other setting, so later runs (and the settings panel) start from it.
  if (!options_.quality.empty())
    runtime_.prefs().SetString(engine::RenderQuality::kPreferenceKey, options_.quality);
  renderer_ = &runtime_.GetSystem<engine::RenderSystem>();
  // Only a script or --screenshot reads frames back; a player's run spares the copy.
  renderer_->KeepLastFrame(!options_.screenshot.empty() || !options_.script.empty());
  if (!renderer_->Attach(*window_, error)) {
    // Back to the state before Open: a null renderer_ keeps Close from detaching what never
    // attached, and a null window_ makes Step return false.
    renderer_ = nullptr;
    window_.reset();
    return false;
  }
  input_ = std::make_unique<engine::SdlInputSource>(runtime_, window_.get());
  runtime_.SetScreenSize(window_->drawableSize());
  return true;
}

// The statistics read the window and renderer, so they are written first; the input was given the
// window's pointer, so it goes before the window. The destructor may repeat this after an explicit
// call, as every part skips what is already gone.
void WindowedDriver::Close() {
  WriteFrameStats();
  if (renderer_) renderer_->Detach();
  renderer_ = nullptr;
  input_.reset();
  window_.reset();
}

void WindowedDriver::SetScripted(bool scripted) {
  scripted_ = scripted;
  // The input source exists only after Open, so call this after it for the window's own input to
  // be switched off.
  if (input_) input_->SetForwardInput(!scripted);
}

double WindowedDriver::MeasureFrame() {
  const uint64_t now = NowTicks();
  const double seconds =
      lastCounter_ ? static_cast<double>(now - lastCounter_) / kTicksPerSecond : kNominalFrame;
  lastCounter_ = now;
  return seconds;
}

// Called at the start of Run, so an entry spans one frame's start to the next, buffer swap
// included. With a zero counter it only notes the starting point.
void WindowedDriver::TimeFrame() {
  const uint64_t now = NowTicks();
  const double cpu = FrameStats::ProcessCpuSeconds();
  if (statsCounter_)
    stats_.Add(static_cast<double>(now - statsCounter_) / kTicksPerSecond, cpu - statsCpu_);
  statsCounter_ = now;
  statsCpu_ = cpu;
}

void WindowedDriver::WriteFrameStats() {
  if (options_.frameStats.empty() || !window_) return;
  const glm::ivec2 size = window_->drawableSize();
  auto text = [](glm::ivec2 v) { return std::to_string(v.x) + "x" + std::to_string(v.y); };
  std::vector<std::pair<std::string, std::string>> extra{{"size", text(size)}};
  if (renderer_) {
    extra.emplace_back("scene_size", text(renderer_->sceneSize()));
    extra.emplace_back("quality", std::string(engine::RenderQuality::Name(renderer_->quality())));
    extra.emplace_back("renderer", renderer_->rendererName());
  }
  std::string error;
  if (!stats_.Write(options_.frameStats, extra, error)) std::cerr << "kestrel: " << error << '\n';
  // Cleared even when the write failed, so a second Close does not try again.
  options_.frameStats.clear();  // once
}

bool WindowedDriver::Step() {
  if (!window_) return false;
  if (options_.frames && frames_ >= *options_.frames) return false;
  input_->Pump();
  double dt = dt_;
  if (!scripted_) {
    // A game that does not run in the background holds still while the window is away;
    // the frame that regains focus tells the game so.
    bool paused = false;
    // Both the runtime and the window must lack focus to wait here; a quit request ends the wait
    // so that Run can report it.
    while (!runtime_.runInBackground && !runtime_.hasFocus() && !input_->windowFocused() &&
           !input_->quitRequested()) {
      input_->WaitAndPump(kPausedWaitMs);
      paused = true;
    }
    // Otherwise the whole time away would count as one huge frame, in play and in the statistics.
    if (paused) lastCounter_ = statsCounter_ = 0;
    // Measured even when the settle step below replaces the result, so the load time is used up
    // here and does not land on a later frame.
    dt = MeasureFrame();
    // Building a scene and its first draw take long: that wait is no play time, or a
    // level's countdown would lose its "3" to it.
    if (settleFrames_ > 0) {
      // If frame 10 changes the scene, frames 11 and 12 each count as 1/60 s, and frame 13 is
      // measured again.
      --settleFrames_;
      dt = kNominalFrame;
    }
  }
  return Run(dt);
}

bool WindowedDriver::StepWith(double seconds) {
  if (!window_) return false;
  if (options_.frames && frames_ >= *options_.frames) return false;
  input_->Pump();
  return Run(seconds);
}

bool WindowedDriver::Run(double seconds) {
  TimeFrame();
  // Comes after TimeFrame, so the last full frame is still counted, and before the clock moves, so
  // a quit adds no virtual time.
  if (input_->quitRequested() || runtime_.quitRequested()) return false;
  if (clock_) clock_->Follow(seconds);
  const engine::Scene* before = &runtime_.activeScene();
  runtime_.Frame(static_cast<float>(seconds));
  if (&runtime_.activeScene() != before) settleFrames_ = 2;
  window_->SwapBuffers();
  ++frames_;
  return true;
}

bool WindowedDriver::Screenshot(const std::filesystem::path& file, std::string& error) {
  if (!renderer_) {
    error = "there is no window to take a screenshot of";
    return false;
  }
  return renderer_->Screenshot(file, error);
}

}  // namespace app
