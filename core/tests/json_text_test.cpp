/*
 * Holds the JSON text writer to two references: nlohmann's own dump for texts and formatNumber for
 * amounts. Both comparisons mix chosen edge cases with thousands of random ones from a fixed seed,
 * so a mismatch shows up again on the next run. Whole records are then written back to the text
 * they were parsed from, and JsonWriter's streamed output is checked alone and spliced into a Json
 * tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "json/json.h"
#include "json/json_writer.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

// nlohmann's own compact writer, which the browser-form writer must match for every text.
std::string referenceText(const std::string& text) {
  // Passing false leaves non-ASCII characters as UTF-8 instead of escaping them, and the replace
  // handler puts U+FFFD where bytes are invalid; the default handler would throw there.
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(JsonText, TextsAreEscapedLikeTheReferenceWriter) {
  const std::string cases[] = {
      "",
      "plain",
      "quote \" backslash \\ slash /",
      std::string("controls \b\t\n\f\r \x01\x1f\x7f end", 24),
      std::string("nul \0 inside", 12),
      "₹ café — 日本 😀",
      "\xC0\x80 overlong",
      "\xED\xA0\x80 surrogate",
      "\xF4\x90\x80\x80 past U+10FFFF",
      "\xE2\x82 cut short",
      "lone \x80 continuation",
      "\xFF\xFE",
      "ends mid-sequence \xF0\x9F\x98",
  };
  for (const std::string& text : cases)
    EXPECT_EQ(toJsonText(Json(text)), referenceText(text)) << text;

  std::mt19937 random(7);
  // Lead bytes are mixed with values at the edges of what may follow them, so sequences just
  // inside and just outside valid UTF-8 come up: 0xED 0x9F can start a character, 0xED 0xA0 would
  // be a surrogate.
  const unsigned char alphabet[] = {'a',  '"',  '\\', '\n', 0x01, 0x7F, 0x80, 0xBF, 0xC2, 0xE0,
                                    0xED, 0xEF, 0xF0, 0xF4, 0xA0, 0x9F, 0x90, 0x8F, 0xFF};
  for (int i = 0; i < 5000; ++i) {
    std::string text(random() % 8, ' ');
    for (char& c : text) c = static_cast<char>(alphabet[random() % sizeof alphabet]);
    ASSERT_EQ(toJsonText(Json(text)), referenceText(text));
  }
}

// formatNumber is the reference; the writer computes amounts its own way, so every kind of
// amount is compared: short decimals, running sums needing 16 or 17 digits, values next to
// powers of two and of ten (where the digit count and the rounding interval change), exact
// binary fractions (ties between two decimals) and raw bit patterns of every size.
TEST(JsonText, NumbersAreWrittenAsTheBrowserWritesThem) {
  std::vector<double> values = {0.0,          -0.0,    1,       -1,     100,
                                0.1,          0.05,    -0.05,   118.0,  0.1 + 0.2,
                                122.13,       1e-6,    1e-7,    0.01,   999999999999999.0,
                                1e15,         1e21,    1.5e300, 5e-324, 123456.789,
                                std::nan(""), INFINITY};
  std::mt19937_64 random(20261215);
  // Draws over bit patterns, not over values: positive doubles sort like their bits, so the result
  // lies from low up to but not including high, spread over the powers of two between them. Low
  // must be below high, as the remainder divides by their distance.
  const auto bitsBetween = [&](double low, double high) {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::memcpy(&from, &low, sizeof low);
    std::memcpy(&to, &high, sizeof high);
    const std::uint64_t bits = from + random() % (to - from);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  double runningSum = 0;
  for (int i = 0; i < 40000; ++i) {
    const double cents =
        static_cast<double>(static_cast<long long>(random() % 2000000000000LL) - 1000000000000LL);
    values.push_back(cents / 100);
    values.push_back(cents / 1000);
    values.push_back(cents * 1.18 / 100);
    // Steps run from -9000.00 to 10999.99, so the sum drifts upward and carries its rounding error
    // along.
    runningSum += static_cast<double>(static_cast<long long>(random() % 2000000) - 900000) / 100;
    values.push_back(runningSum);
    values.push_back(bitsBetween(0.001, 2e15));
    values.push_back(-bitsBetween(0.001, 2e15));
    // The shift by 11 leaves 53 bits, which a double holds exactly, so scaling by a power of two
    // adds no rounding.
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 50)));
    const std::uint64_t bits = random();
    double raw = 0;
    std::memcpy(&raw, &bits, sizeof raw);
    values.push_back(raw);
  }
  for (int exponent = -10; exponent < 52; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)});
  }
  for (int exponent = -3; exponent < 16; ++exponent) {
    double below = std::pow(10.0, exponent);
    double above = below;
    for (int step = 0; step < 40; ++step) {
      values.insert(values.end(), {below, above});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
  for (double value : values) ASSERT_EQ(toJsonText(Json(value)), formatNumber(value)) << value;
  // Fixed texts catch a mistake that the writer and formatNumber might share.
  EXPECT_EQ(toJsonText(Json(-0.0)), "0");
  EXPECT_EQ(toJsonText(Json(0.1 + 0.2)), "0.30000000000000004");
  EXPECT_EQ(toJsonText(Json(std::nextafter(0.1, 0.0))), "0.09999999999999999");
}

TEST(JsonText, WritesEveryKindOfValueCompactlyInMemberOrder) {
  // The last integer in the list is 2^64 - 1, which would lose digits if it passed through a
  // double.
  const Json record = *parseJson(
      R"({"z":100,"a":[1.5,"x\"y",null,true,false,-7,18446744073709551615],"name":"₹ café","nested":{"k\n":{}},"empty":[]})");
  EXPECT_EQ(
      toJsonText(record),
      R"({"z":100,"a":[1.5,"x\"y",null,true,false,-7,18446744073709551615],"name":"₹ café","nested":{"k\n":{}},"empty":[]})");
}

TEST(JsonWriter, PutsTheCommasAndSplicesPrewrittenValues) {
  JsonWriter out;
  out.beginObject().key("a").number(1.5).key("list").beginArray().text("x").null().flag(false);
  out.beginObject().endObject().beginArray().endArray().endArray();
  out.key("tree").json(Json{{"k", Json::array({1, "y"})}}).endObject();
  const std::string text = out.take();
  EXPECT_EQ(text, R"({"a":1.5,"list":["x",null,false,{},[]],"tree":{"k":[1,"y"]}})");
  EXPECT_EQ(out.take(), "");

  // Prewritten text goes into the tree as it stands, not as a quoted string.
  EXPECT_EQ(toJsonText(Json{{"total", 2}, {"rows", prewrittenJson(text)}}),
            R"({"total":2,"rows":)" + text + "}");
  EXPECT_EQ(toJsonText(prewrittenJson("[]")), "[]");
  EXPECT_EQ(prewrittenText(Json::binary({1, 2})), nullptr);
}

}  // namespace
}  // namespace tallyhall
