/*
 * Runs a scene load as a routine that resumes once a frame, copying progress to the bar until the
 * load is done or fails.
 */
#include "game/levels/BackgroundLoad.h"

#include <algorithm>
#include <memory>

#include "engine/core/LoadOperation.h"
#include "engine/core/Runtime.h"
#include "game/play/ObjectSwitch.h"

namespace game {

float BackgroundLoad::Bar(float progress) {
  // Progress 0.45 shows as 0.5, and anything from 0.9 up shows as 1.
  return std::clamp(progress / kPreparedProgress, 0.0f, 1.0f);
}

// Name and references are taken by value so they survive each suspension; the runtime must outlive
// the routine.
engine::Routine BackgroundLoad::Run(engine::Runtime& runtime, engine::ObjectRef loadingScreen,
                                    engine::Ref<engine::Slider> slider, std::string sceneName) {
  ObjectSwitch::Show(loadingScreen);
  const std::shared_ptr<engine::LoadOperation> load = runtime.LoadSceneAsync(sceneName);
  if (!load) {
    // The runtime has said why; a view left up would cover the screen for good.
    ObjectSwitch::Hide(loadingScreen);
    co_return;
  }
  while (!load->isDone()) {
    if (load->failed()) {
      ObjectSwitch::Hide(loadingScreen);
      co_return;
    }
    if (engine::Slider* bar = slider.get()) bar->SetValue(Bar(load->progress()));
    co_await engine::NextFrame();
  }
}

}  // namespace game
