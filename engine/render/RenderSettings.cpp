/*
 * Builds a scene's look from JSON, starting from the struct's defaults, overwriting what is
 * present and collecting problems along the way. The sky is read before the fog, which borrows its
 * default colour from it. Numbers out of range are corrected after reading, so the limits hold for
 * the result.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/ContentReader.h"
#include "engine/core/OutsideText.h"

namespace engine {
namespace {

// Places inside "settings", which the caller names: "fog/end".
std::string SettingPlace(const std::string&, const std::string& pointer) {
  // Drops the leading slash, so "/fog/end" becomes "fog/end". An empty pointer has none, and
  // substr(1) on it would throw.
  return OutsideText::Escape(pointer.empty() ? pointer : pointer.substr(1), 400);
}

/// A group of settings such as "fog": an object whose other members are reported.
bool Group(const ContentReader& group, const std::string& name,
           std::initializer_list<std::string_view> keys) {
  // The test for presence comes first, so a missing group is simply skipped.
  if (!group.present() || !group.ExpectObject()) return false;
  group.AllowedKeys(keys, "not a " + name + " setting");
  return true;
}

}  // namespace

RenderSettings RenderSettings::FromJson(const nlohmann::json& j,
                                        std::vector<std::string>& problems) {
  RenderSettings s;
  if (!j.is_object()) return s;
  const ContentReader read(j, {}, {.allProblems = true, .place = SettingPlace});
  read.Colour("ambient", s.ambient);
  read.Colour("clearColor", s.clearColor);
  if (const ContentReader sky = read.Member("sky"); Group(sky, "sky", {"top", "bottom"})) {
    s.hasSky = true;
    sky.Colour("top", s.skyTop);
    // A sky with only "top" becomes one flat colour instead of fading to the struct's default
    // bottom.
    s.skyBottom = s.skyTop;
    sky.Colour("bottom", s.skyBottom);
  }
  if (const ContentReader fog = read.Member("fog"); Group(fog, "fog", {"color", "start", "end"})) {
    s.fog = true;
    // Fog without a colour of its own takes the background's, so that distant things fade into it.
    s.fogColor = s.hasSky ? s.skyBottom : s.clearColor;
    fog.Colour("color", s.fogColor);
    fog.Number("start", s.fogStart);
    fog.Number("end", s.fogEnd);
    if (s.fogStart < 0.0f) s.fogStart = 0.0f;
    // A lone "start" of 100 meets the default end of 90: that adds a problem and moves the end to
    // 101.
    if (s.fogEnd <= s.fogStart) {
      fog.Problem("end must be beyond start");
      s.fogEnd = s.fogStart + 1.0f;
    }
  }
  const ContentReader shadows = read.Member("shadows");
  // A plain true or false must be caught before Group, which accepts only objects.
  if (shadows.json().is_boolean()) {
    shadows.Bool(s.shadows);
  } else if (Group(shadows, "shadows", {"distance", "strength"})) {
    shadows.Number("distance", s.shadowDistance);
    shadows.Number("strength", s.shadowStrength);
    // These limits add no problem: a strength of 1.5 silently becomes 1, and a distance of 0
    // becomes 1.
    s.shadowDistance = std::max(s.shadowDistance, 1.0f);
    s.shadowStrength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
  }
  problems.insert(problems.end(), read.problems().begin(), read.problems().end());
  return s;
}

}  // namespace engine
