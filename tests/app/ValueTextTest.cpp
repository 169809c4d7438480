/*
 * Checks how script text becomes values and back. SplitWords cuts a line into words with their
 * quotes still on; Unquote removes the quotes from one word, and Parse turns a text into JSON.
 * Equal and Compare then judge such values with a tolerance, BeyondFloat finds numbers a float
 * cannot hold, and Show writes a value in script form.
 */
#include "app/ValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace app {
namespace {

TEST(ValueTextTest, TextReadsAsTheValueAScriptMeans) {
  struct Case {
    const char* text;
    nlohmann::json value;
  };
  // "+3" works although JSON itself allows no plus sign. Twenty nines exceed a 64-bit integer and
  // become the double 1e20. Several numbers form an array, but one word among them makes the whole
  // text a string.
  const Case cases[] = {
      {"true", true},
      {"false", false},
      {"null", nullptr},
      {"3", 3},
      {"+3", 3},
      {"-12", -12},
      {"2.5", 2.5},
      {"1e3", 1000.0},
      {"99999999999999999999", 1e20},
      {"\"two words\"", "two words"},
      {"\"say \\\"hi\\\"\"", "say \"hi\""},
      {"Canvas/LosePanel", "Canvas/LosePanel"},
      {"1 2 3", nlohmann::json::array({1.0, 2.0, 3.0})},
      {"1 two 3", "1 two 3"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueText::Parse(c.text), c.value);
  }
}

TEST(ValueTextTest, NumbersCompareWithinATolerance) {
  // The tolerance lies between these cases: a difference of 0.00001 passes and 0.001 does not.
  EXPECT_TRUE(ValueText::Equal(0.30001f, 0.3));
  EXPECT_FALSE(ValueText::Equal(0.301, 0.3));
  EXPECT_TRUE(ValueText::Equal(1e9 + 50, 1e9));  // relative for large values
  EXPECT_TRUE(ValueText::Equal(nlohmann::json::array({1.0, 2.00001}), ValueText::Parse("1 2")));
  // Arrays are compared element by element and must have the same length; a matching start is not
  // enough.
  EXPECT_FALSE(ValueText::Equal(nlohmann::json::array({1.0}), ValueText::Parse("1 2")));
  EXPECT_FALSE(ValueText::Equal("3", 3));
  EXPECT_EQ(ValueText::Compare(2, 3), -1);
  EXPECT_EQ(ValueText::Compare(3.00001, 3), 0);
  EXPECT_EQ(ValueText::Compare(4, 3), 1);
  // A text and a number have no order, so the answer is empty rather than a misleading 0 or 1.
  EXPECT_EQ(ValueText::Compare("4", 3), std::nullopt);
}

TEST(ValueTextTest, NumbersBeyondAFloatAreFoundAnywhereInAValue) {
  EXPECT_TRUE(ValueText::BeyondFloat(1e39));
  EXPECT_TRUE(ValueText::BeyondFloat(nlohmann::json::array({0.0, -1e300})));
  EXPECT_TRUE(ValueText::BeyondFloat(nlohmann::json{{"a", 1e300}}));
  // Just under the float limit of about 3.4028e38. Infinity below is not reported either, because
  // a float can hold it.
  EXPECT_FALSE(ValueText::BeyondFloat(3.4e38));
  EXPECT_FALSE(ValueText::BeyondFloat(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(ValueText::BeyondFloat(123456789012345));  // integers are checked where used
}

TEST(ValueTextTest, ValuesShowAsScriptsWriteThem) {
  // The quotes keep a text such as "3" apart from the number 3. Arrays come without brackets, in
  // the form Parse reads.
  EXPECT_EQ(ValueText::Show("text"), "\"text\"");
  EXPECT_EQ(ValueText::Show(12.5), "12.5");
  EXPECT_EQ(ValueText::Show(nlohmann::json::array({1.0, 2.5})), "1 2.5");
  EXPECT_EQ(ValueText::Show(true), "true");
  EXPECT_EQ(ValueText::Show(nullptr), "null");
}

TEST(ValueTextTest, WordsSplitOutsideQuotesAndQuotesComeOff) {
  std::string error;
  // Quotes stay on the word so that later steps can tell quoted text from a bare word. Tabs
  // separate words as spaces do.
  EXPECT_EQ(SplitWords("  click \"Play Again\"\tnow ", error),
            (std::vector<std::string>{"click", "\"Play Again\"", "now"}));
  EXPECT_EQ(error, "");
  EXPECT_EQ(SplitWords("say \"a \\\" b\"", error),
            (std::vector<std::string>{"say", "\"a \\\" b\""}));
  // An unclosed quote discards the whole line, including the good word before it, so no caller
  // runs half a command.
  EXPECT_TRUE(SplitWords("say \"open", error).empty());
  EXPECT_EQ(error, "a quote is not closed");
  EXPECT_EQ(Unquote("\"a \\\" b\""), "a \" b");
  EXPECT_EQ(Unquote("\"line\\nbreak\""), "line\nbreak");
  EXPECT_EQ(Unquote("bare"), std::nullopt);
  // A lone quote cannot serve as both the opening and the closing one.
  EXPECT_EQ(Unquote("\""), std::nullopt);
}

}  // namespace
}  // namespace app
