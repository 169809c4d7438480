#pragma once
// Where a banner advertisement sits on the screen.
namespace engine {

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

const char* BannerPositionName(BannerPosition position);

}  // namespace engine
