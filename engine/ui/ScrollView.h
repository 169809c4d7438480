#pragma once
// A viewport whose content strip follows the finger while it is dragged.
//
// A press inside the view (on its buttons too) becomes a drag once it has moved a few
// pixels; the buttons then let go of it. Begin-drag, drag and end-drag are reported to
// the scene's callback lists (in that order, onBeginDrag before the first onDrag) and to
// C++ listeners. The content is clipped to the view's rectangle unless `clip` is off.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class ScrollView : public Component {
  KESTREL_COMPONENT(ScrollView)
 public:
  /// The strip that moves (an object with a RectTransform).
  ObjectRef content;
  bool horizontal = true;
  bool vertical = false;
  bool clip = true;
  CallbackList onBeginDrag;
  CallbackList onDrag;
  CallbackList onEndDrag;

  using DragListener = std::function<void(const PointerEvent&)>;
  int AddBeginDragListener(DragListener listener);
  int AddDragListener(DragListener listener);
  int AddEndDragListener(DragListener listener);
  void RemoveDragListener(int id);

  bool dragging() const { return dragging_; }
  /// The drag steps, as the interface system delivers them (tests may call them too).
  void BeginDrag(const PointerEvent& e);
  /// Moves the content by the event's delta along the allowed axes.
  void Drag(const PointerEvent& e);
  void EndDrag(const PointerEvent& e);

  void OnDisable() override;

  static void Describe(TypeBuilder<ScrollView>& t);

 private:
  enum class Phase { Begin, Drag, End };
  void Tell(Phase phase, const PointerEvent& e);
  struct Listener {
    int id;
    Phase phase;
    DragListener call;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  bool dragging_ = false;
};

}  // namespace engine
