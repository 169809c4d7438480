#pragma once
// The rule that coins, hurdles and logs share: a prop lifts itself to a fixed height once the
// runner is nearer than a set distance, and stays there.
namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class ProximityRise {
 public:
  static constexpr float kDistance = 8.0f;

  /// Sets `dist` to the full 3D distance from the runner to the prop and, when it is below
  /// kDistance, moves the prop to `height` (x and z kept). True when the runner is that near;
  /// without a runner nothing changes.
  static bool Step(engine::Transform& prop, const engine::Object* runner, float& dist,
                   float height);
};

}  // namespace game
