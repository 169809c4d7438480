#pragma once
// Moments written into string keys, in the text form each key declares.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/TimeZone.h"
#include "game/play/SavedKey.h"

namespace game {

class SavedMoment {
 public:
  /// The text of a local moment in `form` (Plain writes the general date text).
  static std::string ToText(SavedTextForm form, engine::DateTime local,
                            const engine::TimeZone& zone = engine::TimeZone::Local());
  /// Reads text written by ToText; empty for text that is not in that form.
  static std::optional<engine::DateTime> FromText(
      SavedTextForm form, std::string_view text,
      const engine::TimeZone& zone = engine::TimeZone::Local());
};

}  // namespace game
