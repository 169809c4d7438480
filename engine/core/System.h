#pragma once
// An engine subsystem that takes part in the frame (physics, animation, audio, drawing).
//
// Every runtime makes the engine's systems at construction, in SystemOrder, and they live as
// long as it. Each step below is called once per frame, in the frame's order, on the systems
// that take part in its phase: a system is in the phases whose steps it defines, less those
// it has left. One with nothing to do in a phase leaves it (TakePart) and comes back when it
// has work again, so an idle system costs the frame nothing.
#include <cstdint>
#include <type_traits>

namespace engine {

class Runtime;
class Scene;
class SystemPhases;

/// The frame's phases that systems step in, in the order they run.
enum class SystemPhase : uint8_t { Input, Physics, Animate, Audio, Render, Count };

class System {
 public:
  virtual ~System();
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

  /// Whether the frame calls this system's step of `phase` now.
  bool takesPart(SystemPhase phase) const;

  /// The phases whose steps a system class defines, one bit per SystemPhase.
  template <typename T>
  static constexpr uint8_t StepsOf();
  static constexpr uint8_t Bit(SystemPhase phase) { return uint8_t(1u << uint8_t(phase)); }

 protected:
  /// Leaves `phase` (false) while the system has nothing to do in it, or comes back (true)
  /// once it has. Safe at any time, from inside a step too; a phase whose step the class
  /// does not define is never joined.
  void TakePart(SystemPhase phase, bool taking);

 private:
  friend class SystemPhases;
  uint8_t steps_ = 0;  // set when a runtime adds the system
  uint8_t left_ = 0;   // phases it has left, kept from before it is added too
  uint32_t slot_ = 0;  // its place in the runtime's order
  SystemPhases* phases_ = nullptr;
};

template <typename T>
constexpr uint8_t System::StepsOf() {
  static_assert(std::is_base_of_v<System, T>);
  // A class that defines a step names it as its own member; one that does not, the base's.
  uint8_t steps = 0;
  if (!std::is_same_v<decltype(&T::OnInput), void (System::*)()>) steps |= Bit(SystemPhase::Input);
  if (!std::is_same_v<decltype(&T::OnPhysics), void (System::*)(float)>)
    steps |= Bit(SystemPhase::Physics);
  if (!std::is_same_v<decltype(&T::OnAnimate), void (System::*)(float)>)
    steps |= Bit(SystemPhase::Animate);
  if (!std::is_same_v<decltype(&T::OnAudio), void (System::*)(float)>)
    steps |= Bit(SystemPhase::Audio);
  if (!std::is_same_v<decltype(&T::OnRender), void (System::*)()>)
    steps |= Bit(SystemPhase::Render);
  return steps;
}

}  // namespace engine
