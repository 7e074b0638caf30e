// The text helpers the importer, the CSV export and velmora-hrv share.

#include "interchange/text_fields.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A comma, a quote or a line break calls for quotes around the field, and quotes inside it are
// doubled. Spaces and non-ASCII bytes do not.
TEST(TextFields, CsvFieldsQuoteOnlyWhatWouldSplitTheLine) {
  const struct {
    std::string_view text;
    std::string field;
  } cases[] = {
      {"plain 1.5", "plain 1.5"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"\xD0\x98\xD0\xB2", "\xD0\x98\xD0\xB2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
  }
}

TEST(TextFields, TrimAndLowerTouchOnlyAsciiBlanksAndCapitals) {
  EXPECT_EQ(TrimBlanks(" \t812.5\r\n"), "812.5");
  EXPECT_EQ(TrimBlanks(" \v\f "), "");
  EXPECT_EQ(TrimBlanks("a b"), "a b");
  // C8 is a capital in Windows-1251, but bytes outside ASCII must pass unchanged, whatever their
  // encoding.
  EXPECT_EQ(LowerAscii("RR_ms \xC8Z"), "rr_ms \xC8z");
}

}  // namespace
}  // namespace velmora
