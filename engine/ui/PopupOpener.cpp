/*
 * Shows a popup, either a fresh prefab copy or an existing scene object, then gives it a backdrop
 * and starts its scale-in through UiSystem. OpenPopup records what it showed and where that came
 * from, and ClosePopup relies on this record.
 */
#include "engine/ui/PopupOpener.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PopupBackdrop.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void PopupOpener::Describe(TypeBuilder<PopupOpener>& t) {
  t.Field("popupPrefab", &PopupOpener::popupPrefab)
      .Field("popup", &PopupOpener::popup)
      .Field("duration", &PopupOpener::duration)
      .Field("dimBackground", &PopupOpener::dimBackground)
      .Method("OpenPopup", &PopupOpener::OpenPopup)
      .Method("ClosePopup", &PopupOpener::ClosePopup);
}

// Prefers the canvas this object sits under, then the first Canvas component found, then an object
// of that name.
Object* PopupOpener::CanvasObject() {
  if (Canvas* own = Canvas::Of(object())) return &own->object();
  if (auto* first = runtime().FindComponent<Canvas>()) return &first->object();
  return runtime().Find("Canvas");
}

void PopupOpener::OpenPopup() {
  Object* shown = nullptr;
  if (!popupPrefab.empty()) {
    if (Object* open = opened_.get(); open && openedFromPrefab_ && !open->destroyed())
      runtime().Destroy(*open);  // one copy at a time
    Object* parent = CanvasObject();
    if (!parent) {
      Log::EngineError("PopupOpener on '" + name() + "': no canvas to open \"" + popupPrefab +
                       "\" on");
      return;
    }
    shown = runtime().InstantiatePrefab(popupPrefab, parent);
    if (!shown) return;  // the runtime said why
    openedFromPrefab_ = true;
  } else if (Object* target = popup.get()) {
    shown = target;
    // Remembered at opening, since popupPrefab may be changed before ClosePopup has to choose
    // between destroying and hiding.
    openedFromPrefab_ = false;
    shown->SetActive(true);
  } else {
    Log::EngineError("PopupOpener on '" + name() + "': neither popupPrefab nor popup is set");
    return;
  }
  opened_ = shown;
  if (dimBackground) {
    auto* backdrop = shown->GetComponent<PopupBackdrop>();
    if (!backdrop) backdrop = shown->AddComponent<PopupBackdrop>();
    backdrop->SetEnabled(true);
    // An object that was already active may get no OnEnable, so the fade is restarted explicitly.
    backdrop->Restart();
  }
  runtime().GetSystem<UiSystem>().ScaleIn(*shown, duration);
}

void PopupOpener::ClosePopup() {
  Object* open = opened_.get();
  if (!open) return;
  if (openedFromPrefab_)
    runtime().Destroy(*open);
  else
    open->SetActive(false);
  opened_ = nullptr;
}

}  // namespace engine
