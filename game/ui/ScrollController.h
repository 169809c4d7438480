#pragma once
// The level carousel: while the strip of level buttons is dragged it only measures which
// button is nearest the centre marker; once the drag ends it glides the strip, easing out,
// until that button rests on the marker.
//
// The buttons are evenly spaced with button 0 at anchored x 0 of the strip; their spacing
// is read once at start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ScrollController : public engine::Component {
  KESTREL_COMPONENT(ScrollController)
 public:
  /// The strip that holds the buttons; its anchored x moves.
  engine::Ref<engine::RectTransform> panel;
  /// The buttons in strip order, at least two.
  std::vector<engine::ObjectRef> btn;
  /// The snap point.
  engine::Ref<engine::RectTransform> center;

  /// For the scroll view's onBeginDrag.
  void StartDrag();
  /// For the scroll view's onEndDrag.
  void EndDrag();

  /// Index of the button nearest the centre marker at the last step.
  int nearestButton() const { return minButtonNum; }

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<ScrollController>& t);

 private:
  void LerpToBtn(int position);

  std::vector<float> distance;
  bool dragging = false;
  int btnDistance = 0;
  int minButtonNum = 0;
};

}  // namespace game
