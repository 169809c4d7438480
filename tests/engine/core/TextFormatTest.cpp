/*
 * Pins the exact text TextFormat gives for numbers, mostly through tables of a value and its
 * expected string. The tables concentrate on boundaries: halves, signs, the ends of each type and
 * the switch to an exponent. The last test has no table and instead sends random floats to text
 * and back.
 */
#include "engine/core/TextFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

// The value is stored in the type under test, so literals are rounded to it first: 0.1f + 0.2f is
// written 0.3, but 0.1 + 0.2 in double needs 17 digits.
template <typename Number>
struct Case {
  Number value;
  const char* text;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(TextFormatTest, WholeRoundsHalvesAwayFromZeroWithoutNegativeZero) {
  // Rounding halves to even would turn 2.5 into 2, not 3. 0.49999997 is the largest float below
  // one half; adding 0.5 to it in float arithmetic gives exactly 1, so rounding by adding a half
  // and flooring would get it wrong.
  const Case<float> cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {-0.2f, "0"},
      {0.2f, "0"},
      {0.49999997f, "0"},
      {-0.49999997f, "0"},
      {0.5f, "1"},
      {-0.5f, "-1"},
      {1.5f, "2"},
      {2.5f, "3"},
      {-2.5f, "-3"},
      {2.4999998f, "2"},
      {1234.5f, "1235"},
      {-1234.4f, "-1234"},
      {1e10f, "10000000000"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {kNaN, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Whole(c.value), c.text) << c.value;
}

TEST(TextFormatTest, TwoDigitsPadsAfterTheSign) {
  // The sign does not count towards the two digits, so -7 becomes -07. INT_MIN has no positive
  // counterpart in int, so its digits cannot come from a plain negation.
  const Case<int> cases[] = {
      {0, "00"},
      {7, "07"},
      {10, "10"},
      {59, "59"},
      {123, "123"},
      {-7, "-07"},
      {-10, "-10"},
      {INT_MAX, "2147483647"},
      {INT_MIN, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::TwoDigits(c.value), c.text) << c.value;
}

TEST(TextFormatTest, IntIsPlainDecimal) {
  const Case<long long> cases[] = {
      {0, "0"},
      {42, "42"},
      {-5, "-5"},
      {LLONG_MAX, "9223372036854775807"},
      {LLONG_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Int(c.value), c.text) << c.value;
}

TEST(TextFormatTest, FloatIsShortestWithPlainFormInsideTheBoundaries) {
  // Plain form runs from 0.0001 up to just below 1E+15, and exponents have at least two digits.
  // Unlike Whole, negative zero keeps its sign. 123456789 is stored as 123456792; its shortest
  // digits are 12345679, and a zero fills the last place.
  const Case<float> cases[] = {
      {12.4f, "12.4"},
      {0.4f, "0.4"},
      {3.0f, "3"},
      {-1.5f, "-1.5"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f + 0.2f, "0.3"},
      {123456789.0f, "123456790"},
      {1e14f, "100000000000000"},
      {1.5e14f, "150000000000000"},
      // The largest float below 1E+15 still has a plain decimal form.
      {std::nextafter(1e15f, 0.0f), "999999900000000"},
      {1e15f, "1E+15"},
      {1.5e15f, "1.5E+15"},
      {-2.5e20f, "-2.5E+20"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {std::nextafter(0.0001f, 0.0f), "9.999999E-05"},
      {1e-5f, "1E-05"},
      {-1.25e-7f, "-1.25E-07"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {kNaN, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Float(c.value), c.text) << c.text;
}

TEST(TextFormatTest, DoubleUsesTheSameBoundaries) {
  constexpr double kInfD = std::numeric_limits<double>::infinity();
  const Case<double> cases[] = {
      {0.1 + 0.2, "0.30000000000000004"},
      {12.4, "12.4"},
      {3.0, "3"},
      {-0.0, "-0"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {0.0001, "0.0001"},
      {0.00009, "9E-05"},
      {1e-5, "1E-05"},
      {1e100, "1E+100"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
      {kInfD, "Infinity"},
      {-kInfD, "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Double(c.value), c.text) << c.text;
}

// Every finite float's text reads back as the same bits.
TEST(TextFormatTest, FloatTextReadsBackBitIdentical) {
  // The fixed seed gives the same values on every run. Each draw is a full 32-bit pattern, so
  // subnormals and both signs can come up.
  std::mt19937 generator(1234);
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(generator()));
    // NaNs with different bits share one text, so they could not come back bit for bit.
    if (!std::isfinite(value)) continue;
    const std::string text = TextFormat::Float(value);
    float back = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(result.ec, std::errc()) << text;
    // The whole text must be consumed; a parser that stopped early could still report success.
    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
    // Compares bits because == would accept 0 for -0.
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << text;
  }
}

}  // namespace
}  // namespace engine
