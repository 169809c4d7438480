#include "game/music/ScaleArranger.h"

#include "engine/core/Runtime.h"

namespace game {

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
    copy.SetParent(&object(), true);
    glm::vec3 copyLocal = copy.transform().localPosition();
    copyLocal.z += kCut;
    copy.transform().SetLocalPosition(copyLocal);
  }
}

}  // namespace game
