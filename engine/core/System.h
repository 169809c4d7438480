#pragma once
// An engine subsystem that takes part in the frame (physics, animation, audio, drawing).
//
// Systems are made on first use through Runtime::GetSystem<T>() and live as long as the
// runtime. Each phase below is called once per frame, in the frame's order.
namespace engine {

class Runtime;
class Scene;

class System {
 public:
  virtual ~System() = default;
  /// Right after the frame's input is in (interface hit-testing lives here).
  virtual void OnInput() {}
  /// The physics step; only called while game time runs (dt > 0).
  virtual void OnPhysics(float /*dt*/) {}
  /// After late steps: advance animation by game time.
  virtual void OnAnimate(float /*dt*/) {}
  /// Mix audio by real time, independent of the time scale.
  virtual void OnAudio(float /*unscaledDt*/) {}
  /// Draw the frame (windowed only).
  virtual void OnRender() {}
  /// The active scene is about to be replaced (its objects still exist).
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  /// A new scene became active.
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

}  // namespace engine
