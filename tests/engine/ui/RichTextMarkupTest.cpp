/*
 * Checks how label markup is split into styled runs of text. Each run is flattened into a short
 * string, so a table can set markup beside the runs it should give and a failure prints readably.
 * The closing tests cover stripping the tags and combining a label's own style with that of its
 * tags.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/RichTextMarkup.h"

namespace engine {
namespace {

/// A run written compactly: text|b|i|#rrggbb|size.
std::string Describe(const TextRun& r) {
  std::string s = r.text;
  if (r.bold) s += "|b";
  if (r.italic) s += "|i";
  if (r.hasColor) {
    // Adding 0.5 rounds to the nearest step, so 0x88, stored as 136 / 255, is not cut to 135 when
    // it is multiplied back. Alpha is left out, so the eight-digit colour case checks only red,
    // green and blue.
    char hex[16];
    std::snprintf(hex, sizeof hex, "|#%02x%02x%02x", static_cast<int>(r.color.r * 255 + 0.5f),
                  static_cast<int>(r.color.g * 255 + 0.5f),
                  static_cast<int>(r.color.b * 255 + 0.5f));
    s += hex;
  }
  if (r.size > 0.0f) s += "|" + std::to_string(static_cast<int>(r.size));
  return s;
}

std::vector<std::string> Parse(std::string_view markup) {
  std::vector<std::string> out;
  for (const auto& run : RichTextMarkup::Parse(markup)) out.push_back(Describe(run));
  return out;
}

struct MarkupCase {
  const char* markup;
  std::vector<std::string> runs;
};

class RichTextMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkupTest, ReadsTagsIntoRuns) {
  EXPECT_EQ(Parse(GetParam().markup), GetParam().runs) << GetParam().markup;
}

// Tag names may be in capitals and values in quotes. When an opening tag is rejected, its closing
// tag stays as text too and the whole remains a single run. A tag left open applies up to the end,
// and empty markup gives no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextMarkupTest,
    ::testing::Values(
        MarkupCase{"plain", {"plain"}}, MarkupCase{"", {}},
        MarkupCase{"a <b>bold</b> c", {"a ", "bold|b", " c"}}, MarkupCase{"<i>it</i>", {"it|i"}},
        MarkupCase{"<b><i>both</i></b>", {"both|b|i"}},
        MarkupCase{"<color=#ff8800>GO</color>!", {"GO|#ff8800", "!"}},
        MarkupCase{"<color=red>r</color><color=#0f0>g</color>", {"r|#ff0000", "g|#00ff00"}},
        MarkupCase{"<color=#11223344>x</color>", {"x|#112233"}},
        MarkupCase{"<size=80>3</size>", {"3|80"}}, MarkupCase{"<size=\"60\">q</size>", {"q|60"}},
        MarkupCase{"<B>caps</B>", {"caps|b"}},
        // Nesting: the inner colour wins, and closing it brings the outer one back.
        MarkupCase{"<color=#0000ff>a<color=#ff0000>b</color>c</color>",
                   {"a|#0000ff", "b|#ff0000", "c|#0000ff"}},
        // Not tags: shown as written.
        MarkupCase{"1 < 2 > 0", {"1 < 2 > 0"}}, MarkupCase{"<u>under</u>", {"<u>under</u>"}},
        MarkupCase{"<color=#zzz>x</color>", {"<color=#zzz>x</color>"}},
        MarkupCase{"<size=-4>x", {"<size=-4>x"}}, MarkupCase{"</b>stray", {"</b>stray"}},
        MarkupCase{"<b>open to the end", {"open to the end|b"}}, MarkupCase{"a<b", {"a<b"}}));

TEST(RichTextMarkup, PlainTextDropsTheTags) {
  EXPECT_EQ(RichTextMarkup::PlainText("<b>Level</b> <color=#fff>3</color>"), "Level 3");
}

TEST(RichTextLabel, BaseStyleAppliesToEveryRun) {
  RichText label;
  label.text = "a<i>b</i>";
  label.bold = true;
  const auto runs = label.Runs();
  // Stops the test here if the count is wrong, as the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold && runs[1].italic);

  Text plain;
  plain.text = "<b>kept</b>";
  ASSERT_EQ(plain.Runs().size(), 1u);
  EXPECT_EQ(plain.Runs()[0].text, "<b>kept</b>") << "plain labels show tags as text";
}

}  // namespace
}  // namespace engine
