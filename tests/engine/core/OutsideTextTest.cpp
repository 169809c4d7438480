/*
 * Pins down how raw bytes become a readable excerpt for messages. Quote puts the escaped text in
 * quotation marks, while Escape leaves the marks out and takes a limit, 80 when none is given.
 * Valid UTF-8 passes through, and control bytes and broken sequences turn into escapes byte by
 * byte.
 */
#include "engine/core/OutsideText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OutsideTextTest, NonPrintableBytesBecomeEscapesAndTextStaysReadable) {
  struct Case {
    // A std::string rather than a char pointer, since one row holds a zero byte inside its 7
    // bytes.
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"Caf\xc3\xa9 \xe2\x98\x95", "\"Caf\xc3\xa9 \xe2\x98\x95\""},  // UTF-8 stays as it is
      {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
      {"\x1b[2J", "\"\\x1b[2J\""},
      {std::string("nul\0end", 7), "\"nul\\x00end\""},
      {"\x7f", "\"\\x7f\""},
      {"\xff\xfe", "\"\\xff\\xfe\""},           // not UTF-8
      {"\xc3", "\"\\xc3\""},                    // cut sequence
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate is not UTF-8
      {"\xc0\xaf", "\"\\xc0\\xaf\""},           // over-long form
      {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(OutsideText::Quote(c.text), c.quoted);
  }
}

TEST(OutsideTextTest, LongExcerptsAreCutAfterTheLimitInCharacters) {
  EXPECT_EQ(OutsideText::Escape(std::string(200, 'x')), std::string(80, 'x') + "...");
  EXPECT_EQ(OutsideText::Escape(std::string(80, 'x')), std::string(80, 'x'));
  // The limit counts source characters, not bytes: two of these three-byte characters keep six
  // bytes. In the next check two control bytes are kept although their escapes fill eight places.
  EXPECT_EQ(OutsideText::Escape("\xe2\x98\x95\xe2\x98\x95\xe2\x98\x95", 2),
            "\xe2\x98\x95\xe2\x98\x95...");
  EXPECT_EQ(OutsideText::Escape("\x01\x02\x03", 2), "\\x01\\x02...");
}

}  // namespace
}  // namespace engine
