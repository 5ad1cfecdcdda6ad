#include <gtest/gtest.h>

#include "calendar/iso_timestamp.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// One writer of moments for the records and the books alike, as toISOString writes them.
TEST(IsoTimestamp, WritesUtcWithMilliseconds) {
  const std::pair<double, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1741170030456, "2025-03-05T10:20:30.456Z"},
      {1741170030456.9, "2025-03-05T10:20:30.456Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {253402300799999, "9999-12-31T23:59:59.999Z"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(isoTimestamp(ms), text) << ms;
}

TEST(Text, TrimsBlanksAtBothEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {" \t\r\n\f\v", ""},        {"  Masala chai \n", "Masala chai"},
      {"a  b", "a  b"}, {"\xC2\xA0x", "\xC2\xA0x"},  // a no-break space is text, not a blank
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(trimmed(text), expected) << text;
}

}  // namespace
}  // namespace tallyhall
