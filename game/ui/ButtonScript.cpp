#include "game/ui/ButtonScript.h"

#include "engine/core/Log.h"

namespace game {

void ButtonScript::OnClick() {
  if (relaying_) {
    engine::Log::EngineError("ButtonScript on '" + object().name() +
                             "': its calls lead back to it; the repeated click is skipped");
    return;
  }
  relaying_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{relaying_};
  onInteract.Invoke();
}

}  // namespace game
