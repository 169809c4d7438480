#pragma once
// Opens a popup over the interface: either a prefab instantiated under the canvas
// (popupPrefab) or a hidden object of the scene shown (popup). The popup scales in with a
// little overshoot over a dimmed backdrop that keeps the pointer from what lies below.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class PopupOpener : public Component {
  KESTREL_COMPONENT(PopupOpener)
 public:
  /// content/prefabs/<name>.json; used when set, else `popup`.
  std::string popupPrefab;
  ObjectRef popup;
  /// Seconds of real time the scale-in takes.
  float duration = 0.25f;
  /// Dim the screen behind the popup.
  bool dimBackground = true;

  /// Opens the popup (again, when it was closed). Logs an engine error when neither a
  /// prefab nor an object is set, or the prefab cannot be built.
  void OpenPopup();
  /// Closes what OpenPopup opened: a prefab copy is removed, an object hidden.
  void ClosePopup();
  /// The popup now open, or nullptr.
  Object* openPopup() const { return opened_.get(); }

  static void Describe(TypeBuilder<PopupOpener>& t);

 private:
  Object* CanvasObject();
  ObjectRef opened_;
  bool openedFromPrefab_ = false;
};

}  // namespace engine
