/*
 * Turns quality levels into settings and names, and picks a level from the preferences or the
 * driver's name. Parse and Name are each other's inverse over the three levels.
 */
#include "engine/render/RenderQuality.h"

#include <string>

#include "engine/prefs/Preferences.h"

namespace engine {

RenderQuality RenderQuality::Of(Level level) {
  switch (level) {
    case Level::Low:
      // The values follow the order of the fields in the header, samples first and shadowTaps
      // last, so reordering those fields means reordering these lists.
      return {0, 1024, 0.7f, 1.0f, 2};
    case Level::Medium:
      return {2, 1024, 0.85f, 2.0f, 3};
    case Level::High:
      break;
  }
  return {4, 2048, 1.0f, 8.0f, 3};
}

std::optional<RenderQuality::Level> RenderQuality::Parse(std::string_view text) {
  if (text == "low") return Level::Low;
  if (text == "medium") return Level::Medium;
  if (text == "high") return Level::High;
  return std::nullopt;
}

std::string_view RenderQuality::Name(Level level) {
  switch (level) {
    case Level::Low:
      return "low";
    case Level::Medium:
      return "medium";
    case Level::High:
      break;
  }
  return "high";
}

bool RenderQuality::IsSoftwareRenderer(std::string_view renderer) {
  // Matches anywhere in the driver's name, and case matters.
  for (std::string_view name : {"llvmpipe", "softpipe", "Software"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

RenderQuality::Level RenderQuality::DefaultFor(std::string_view renderer) {
  return IsSoftwareRenderer(renderer) ? Level::Low : Level::High;
}

RenderQuality::Level RenderQuality::Stored(const Preferences& prefs, Level fallback) {
  // "auto" needs no case of its own: Parse does not know it, so it yields the fallback.
  return Parse(prefs.GetString(kPreferenceKey)).value_or(fallback);
}

}  // namespace engine
