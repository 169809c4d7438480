#pragma once
// Keeps the object at the world x of a loading indicator, at its own height and depth.
#include "engine/core/Component.h"

namespace game {

class LoaderFollow : public engine::Component {
  KESTREL_COMPONENT(LoaderFollow)
 public:
  /// The object whose world x is followed; nothing moves while it is empty.
  engine::ObjectRef loaderTransform;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<LoaderFollow>& t) {
    t.Field("loaderTransform", &LoaderFollow::loaderTransform);
  }
};

}  // namespace game
