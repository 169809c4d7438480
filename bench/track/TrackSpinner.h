#pragma once
// A decoration that turns about its up axis at a steady rate.
//
// A turn about one axis is a unit complex number: each frame multiplies the rotation by the
// frame's turn, found once for a frame time and kept while the frame time stays the same.
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace kestrel::bench {

class TrackSpinner final : public engine::Component {
  KESTREL_COMPONENT(TrackSpinner)
 public:
  /// Degrees per second.
  float speed = 90.0f;

  void OnStart() override;
  void OnUpdate() override;
  /// Fifty stand side by side in a track's step order: one call steps them all.
  static void UpdateRun(engine::Component* const* first, engine::Component* const* last,
                        uint32_t frame);

 private:
  void Turn();
  /// Out of line: asked again only when the frame's turn changes.
  [[gnu::noinline]] void MakeTurn(float degrees);

  const engine::Time* time_ = nullptr;
  engine::Transform* transform_ = nullptr;
  /// Four floats in one register: the turn is one multiply-add of the rotation's lanes.
  using Lanes = float __attribute__((vector_size(16)));
  /// The degrees the turn is for; none at first (NaN equals nothing), and never 0.
  float turnFor_ = std::numeric_limits<float>::quiet_NaN();
  Lanes cosines_{1.0f, 1.0f, 1.0f, 1.0f};  ///< cosine of half the frame's turn, in every lane
  Lanes sines_{0.0f, 0.0f, 0.0f, 0.0f};    ///< its sine, signed per lane for the product
};

}  // namespace kestrel::bench
