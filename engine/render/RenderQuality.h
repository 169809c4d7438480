#pragma once
// What a frame may cost: multisampling, the shadow map's size, the share of the window the 3D
// view is drawn at (then scaled up to fill it) and how hard textures are filtered at grazing
// angles. The interface is always drawn at the window's full size.
//
// The player's choice is kept in the preferences under "quality" as "low", "medium" or
// "high", or "auto" for the renderer's own choice, which is also what an absent or unknown
// value reads as: high on a graphics card, and on a software driver (no GPU) the level that
// keeps a level running smoothly there.
#include <optional>
#include <string_view>

namespace engine {

class Preferences;

class RenderQuality {
 public:
  enum class Level { Low, Medium, High };
  static constexpr std::string_view kPreferenceKey = "quality";
  /// The stored text for "the renderer chooses": DefaultFor the driver in use.
  static constexpr std::string_view kAuto = "auto";

  int samples = 4;           ///< multisampling of the 3D view; 0 for none
  int shadowMapSize = 2048;  ///< texels along each side of the shadow map
  float renderScale = 1.0f;  ///< 3D view size / window size, in (0, 1]
  float anisotropy = 8.0f;   ///< most texture samples along a surface seen edge-on; 1 for none
  int shadowTaps = 3;        ///< shadow filter taps along each side: 2 or 3

  static RenderQuality Of(Level level);
  static std::optional<Level> Parse(std::string_view text);
  static std::string_view Name(Level level);

  /// Whether an OpenGL renderer name (GL_RENDERER) is a software rasteriser.
  static bool IsSoftwareRenderer(std::string_view renderer);
  static Level DefaultFor(std::string_view renderer);
  /// The stored level, or `fallback` when the key is absent, not text, or unknown text.
  static Level Stored(const Preferences& prefs, Level fallback);
};

}  // namespace engine
