/*
 * Pins down how amounts are rounded, printed and read. The rounding tests compare doubles exactly,
 * without tolerance, because the result must be the double nearest the decimal. The text tests
 * combine fixed tables with a randomised round trip that works out the shortest digit count
 * independently through snprintf and strtod.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

struct RoundCase {
  double input;
  double two;
  double three;
};

TEST(Rounding, ExactBinaryValueWithTiesAwayFromZero) {
  const RoundCase cases[] = {
      {1.005, 1.0, 1.005},   // 1.00499999... below the tie
      {0.125, 0.13, 0.125},  // an exact tie goes up, not to even
      {0.375, 0.38, 0.375},
      {-0.125, -0.13, -0.125},  // away from zero on the negative side too
      {2.675, 2.67, 2.675},     // 2.67499999...
      {1.0005, 1.0, 1.0},       // 1.000499999...
      {0.0625, 0.06, 0.063},    // exact tie at the third decimal
      {118.0 / 1.18, 100.0, 100.0},
      {1e300, 1e300, 1e300},
      {0.0, 0.0, 0.0},
      {4.35 * 100 / 100, 4.35, 4.35},
      {1.255, 1.25, 1.255},  // 1.25499999...
      {8.345, 8.35, 8.345},  // 8.3450000000000006...
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round2(c.input), c.two) << c.input;
    EXPECT_EQ(round3(c.input), c.three) << c.input;
  }
}

TEST(Rounding, NonFiniteValuesPassThrough) {
  // NaN equals nothing, itself included, so it needs isnan rather than EXPECT_EQ.
  EXPECT_TRUE(std::isnan(round2(std::nan(""))));
  EXPECT_EQ(round2(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
}

TEST(NumberText, BrowserNumberForm) {
  // Plain digits run up to 123456789012345680000 and down to 0.000001; 1e21 and 1e-7 already take
  // an exponent. Negative zero loses its sign, and NaN becomes null.
  const std::pair<double, const char*> cases[] = {
      {100, "100"},
      {100.5, "100.5"},
      {-0.0, "0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1e+21"},
      {123456789012345680000.0, "123456789012345680000"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {1.5e-10, "1.5e-10"},
      {-2468.5, "-2468.5"},
      {std::nan(""), "null"},
      {5e-324, "5e-324"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text);
}

// Random bit patterns, subnormals included: the text must read back as the same double and
// carry no more significant digits than the shortest "%.*e" that reads back.
TEST(NumberText, ShortestRoundTripForAnyDouble) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Zero has no significant digit to count, and NaN and infinity have no digits at all.
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = formatNumber(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    // "%.*e" prints one digit before the point, hence the precision of shortest - 1. Seventeen
    // digits are enough for any double, so the loop ends by break.
    int shortest = 1;
    char buffer[40];
    for (; shortest <= 17; ++shortest) {
      std::snprintf(buffer, sizeof buffer, "%.*e", shortest - 1, value);
      if (std::strtod(buffer, nullptr) == value) break;
    }
    std::string digits;
    // Collects the significant digits before any exponent, skipping sign, point and leading zeros:
    // 0.00012 gives "12".
    for (char c : text.substr(0, text.find('e'))) {
      if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    // 1200 gives "1200" here but needs only two digits as 1.2e+03, so its zeros are dropped.
    while (!digits.empty() && digits.back() == '0' && text.find('e') == std::string::npos &&
           text.find('.') == std::string::npos) {
      digits.pop_back();  // trailing zeros of a whole number are not significant
    }
    EXPECT_EQ(static_cast<int>(digits.size()), shortest) << text;
  }
}

// Reading stops at the first character that cannot continue the number: "1e" gives 1 since no
// exponent digits follow, and "0x10" gives 0 because hexadecimal is not read.
TEST(NumberText, LongestLeadingNumber) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12.5", 12.5},        {"  -3abc", -3.0},
      {"1e3x", 1000.0},      {"1e", 1.0},
      {".5", 0.5},           {"5.", 5.0},
      {"abc", std::nullopt}, {"", std::nullopt},
      {"-", std::nullopt},   {".", std::nullopt},
      {"+7", 7.0},           {"0x10", 0.0},
      {"1.2.3", 1.2},        {"Infinity", std::numeric_limits<double>::infinity()},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseLeadingNumber(text), expected) << text;
}

TEST(NumberText, FixedDecimals) {
  EXPECT_EQ(formatFixed(2468.5, 2), "2468.50");
  EXPECT_EQ(formatFixed(0.125, 2), "0.13");
  // Rounds to zero and must not print as "-0.00".
  EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(formatFixed(1.005, 2), "1.00");
}

}  // namespace
}  // namespace tallyhall
