/*
 * Numbers nine alignments row by row, so that a column and a row can be computed from the value,
 * and lists their names for the field codec. The layout multiplies a box's free space by the two
 * fractions.
 */
#pragma once
// Where a label's lines sit inside its rectangle.
#include "engine/ui/EnumNames.h"

namespace engine {

// The numbers carry meaning: value % 3 is the column and value / 3 the row, so reordering them
// would misplace text.
enum class TextAlignment : int {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAlignment a) {
  // MiddleRight is 5, and 5 % 3 = 2 gives 1.0.
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// 1 top, 0.5 middle, 0 bottom.
inline float VerticalFraction(TextAlignment a) {
  // The division is done on integers: LowerCenter is 7, 7 / 3 = 2, giving 0.
  return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

struct TextAlignmentNames {
  static constexpr const char* kTypeName = "text alignment";
  // Each alignment appears twice, first under its enumerator's name and then under a shorter or
  // alternative one.
  static constexpr EnumName<TextAlignment> kNames[] = {
      {TextAlignment::UpperLeft, "UpperLeft"},       {TextAlignment::UpperCenter, "UpperCenter"},
      {TextAlignment::UpperRight, "UpperRight"},     {TextAlignment::MiddleLeft, "MiddleLeft"},
      {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
      {TextAlignment::LowerLeft, "LowerLeft"},       {TextAlignment::LowerCenter, "LowerCenter"},
      {TextAlignment::LowerRight, "LowerRight"},     {TextAlignment::UpperLeft, "TopLeft"},
      {TextAlignment::UpperCenter, "Top"},           {TextAlignment::UpperRight, "TopRight"},
      {TextAlignment::MiddleLeft, "Left"},           {TextAlignment::MiddleCenter, "Center"},
      {TextAlignment::MiddleRight, "Right"},         {TextAlignment::LowerLeft, "BottomLeft"},
      {TextAlignment::LowerCenter, "Bottom"},        {TextAlignment::LowerRight, "BottomRight"}};
};

template <>
struct FieldCodec<TextAlignment> : NamedEnumCodec<TextAlignment, TextAlignmentNames> {};

}  // namespace engine
