#include "bench/track/TrackSpinner.h"

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"

namespace kestrel::bench {

void TrackSpinner::OnUpdate() {
  transform().Rotate(glm::vec3(0.0f, speed * runtime().time().deltaTime, 0.0f));
}

}  // namespace kestrel::bench
