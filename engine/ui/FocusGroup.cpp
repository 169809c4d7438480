/*
 * Registers the group's fields by name; the key handling that reads them is in KeyboardFocus.
 */
#include "engine/ui/FocusGroup.h"

namespace engine {

void FocusGroup::Describe(TypeBuilder<FocusGroup>& t) {
  t.Field("navigation", &FocusGroup::navigation)
      .Field("spacePresses", &FocusGroup::spacePresses)
      .Field("firstSelected", &FocusGroup::firstSelected)
      .Field("onCancel", &FocusGroup::onCancel);
}

}  // namespace engine
