/*
 * Converts a moment to the text of a string key and back. The form alone selects the branch in
 * both directions, so a key has to be read with the form it was written in. Both numeric forms
 * share one strict parser, and the other two forms share the general date text.
 */
#include "game/play/SavedMoment.h"

#include <charconv>
#include <cstdint>

namespace game {

namespace {
template <typename N>
std::optional<N> WholeNumber(std::string_view text) {
  N value{};
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that does not fit, so "12x" yields 12 with `at` on the
  // "x"; requiring `at` to reach the end refuses it. A number too large for N is refused through
  // `error`.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}
}  // namespace

std::string SavedMoment::ToText(SavedTextForm form, engine::DateTime local,
                                const engine::TimeZone& zone) {
  switch (form) {
    case SavedTextForm::DecimalTicks:
      return std::to_string(static_cast<uint64_t>(local.Ticks()));
    case SavedTextForm::PackedDateTime:
      return std::to_string(local.ToBinary(zone));
    case SavedTextForm::Plain:
    case SavedTextForm::GeneralDate:
      break;
  }
  return local.ToGeneralText();
}

std::optional<engine::DateTime> SavedMoment::FromText(SavedTextForm form, std::string_view text,
                                                      const engine::TimeZone& zone) {
  switch (form) {
    case SavedTextForm::DecimalTicks: {
      auto ticks = WholeNumber<uint64_t>(text);
      // Checked while still unsigned: a huge count cast to a signed type first could turn negative
      // and slip under the limit.
      if (!ticks || *ticks > static_cast<uint64_t>(engine::DateTime::kMaxTicks))
        return std::nullopt;
      return engine::DateTime::FromTicks(static_cast<int64_t>(*ticks));
    }
    case SavedTextForm::PackedDateTime: {
      auto packed = WholeNumber<int64_t>(text);
      if (!packed) return std::nullopt;
      return engine::DateTime::FromBinary(*packed, zone);
    }
    case SavedTextForm::Plain:
    case SavedTextForm::GeneralDate:
      break;
  }
  return engine::DateTime::ParseGeneral(text);
}

}  // namespace game
