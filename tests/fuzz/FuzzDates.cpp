// The date-time texts the game stores and reads: what one reads must write and read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/TimeZone.h"
#include "game/play/SavedMoment.h"

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "date round trip: %s for \"%.*s\"\n", what.c_str(),
               static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto iso = engine::DateTime::ParseIsoLocal(text)) {
    const auto back = engine::DateTime::ParseIsoLocal(iso->ToIsoText());
    if (!back || *back != *iso) Fail("ISO text", text);
  }
  // Zones east and west of UTC: the packed form converts through UTC.
  static const engine::TimeZone zones[] = {
      engine::TimeZone::Utc(), engine::TimeZone::Fixed(engine::TimeSpan::FromHours(5.5)),
      engine::TimeZone::Fixed(engine::TimeSpan::FromHours(-8))};
  for (const auto form : {game::SavedTextForm::GeneralDate, game::SavedTextForm::DecimalTicks,
                          game::SavedTextForm::PackedDateTime})
    for (const auto& zone : zones) {
      const auto moment = game::SavedMoment::FromText(form, text, zone);
      if (!moment) continue;
      // The packed form holds UTC ticks: a local time within a day of the range's ends may
      // have no UTC moment in range, and comes back clamped.
      constexpr int64_t kDay = engine::TimeSpan::kTicksPerDay;
      if (form == game::SavedTextForm::PackedDateTime &&
          (moment->Ticks() < kDay || moment->Ticks() > engine::DateTime::kMaxTicks - kDay))
        continue;
      const auto back =
          game::SavedMoment::FromText(form, game::SavedMoment::ToText(form, *moment, zone), zone);
      if (!back || *back != *moment)
        Fail("saved form " + std::to_string(static_cast<int>(form)), text);
    }
  return 0;
}
