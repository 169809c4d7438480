/*
 * Turns a banner position into its enumerator's name for use in text; a value outside the
 * enumeration falls through the switch and reads as "Top".
 */
#include "engine/services/BannerPosition.h"

namespace engine {

const char* BannerPositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top:
      return "Top";
    case BannerPosition::Bottom:
      return "Bottom";
    case BannerPosition::TopLeft:
      return "TopLeft";
    case BannerPosition::TopRight:
      return "TopRight";
    case BannerPosition::BottomLeft:
      return "BottomLeft";
    case BannerPosition::BottomRight:
      return "BottomRight";
  }
  return "Top";
}

}  // namespace engine
