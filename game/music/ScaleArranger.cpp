#include "game/music/ScaleArranger.h"

#include "engine/core/Runtime.h"

namespace game {
namespace {

/// Gives `place` the world scale `world` under its parent: re-parenting keeps only the world
/// position and rotation.
void KeepWorldScale(engine::Transform& place, const engine::Transform& parent,
                    const glm::vec3& world) {
  const glm::vec3 parentScale = parent.lossyScale();
  glm::vec3 local = place.localScale();
  for (int i = 0; i < 3; ++i)
    if (parentScale[i] != 0.0f) local[i] = world[i] / parentScale[i];
  place.SetLocalScale(local);
}

}  // namespace

void ScaleArranger::OnStart() {
  for (const engine::ObjectRef& ref : notes) {
    engine::Object* bar = ref.get();
    if (!bar) continue;
    engine::Transform& place = bar->transform();
    glm::vec3 scale = place.localScale();
    if (scale.z < kMinLength) continue;
    scale.z -= kCut;
    place.SetLocalScale(scale);
    glm::vec3 local = place.localPosition();
    local.z -= kCut / 2.0f;
    place.SetLocalPosition(local);

    // Without a template the bar is still shortened; only its filler is missing.
    engine::Object* model = noteTemplate.get();
    if (!model) continue;
    // The bar's parent-relative position is used as a world position on purpose: the two
    // agree when the arranger is the bars' unmoved parent, as levels lay them out.
    engine::Object& copy = runtime().Instantiate(*model, local, transform().localRotation());
    const glm::vec3 copyScale = copy.transform().lossyScale();
    copy.SetParent(&object(), true);
    KeepWorldScale(copy.transform(), transform(), copyScale);
    glm::vec3 copyLocal = copy.transform().localPosition();
    copyLocal.z += kCut;
    copy.transform().SetLocalPosition(copyLocal);
  }
}

}  // namespace game
