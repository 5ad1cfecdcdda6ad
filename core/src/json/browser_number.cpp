#include "json/browser_number.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/number_text.h"

namespace tallyhall {
namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL,
                                          10000000000000000000ULL};

// Writes `digits` (no trailing zeros) of a positive value 0.DIGITS × 10^point in the
// browser's fixed layout, which covers every value from 1e-6 up to 1e21.
void writeFixed(const char* digits, int count, int point, bool negative, std::string& out) {
  if (negative) out += '-';
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out.append(digits, static_cast<std::size_t>(count));
  } else if (point >= count) {
    out.append(digits, static_cast<std::size_t>(count));
    out.append(static_cast<std::size_t>(point - count), '0');
  } else {
    out.append(digits, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits + point, static_cast<std::size_t>(count - point));
  }
}

// `value` as the decimal digits of an integer below 10^20, trailing zeros dropped, and
// how many digits it had before that.
int integerDigits(std::uint64_t value, char* digits, int& count) {
  char reversed[24];
  int length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  int skipped = 0;
  while (skipped < length - 1 && reversed[skipped] == '0') ++skipped;
  count = length - skipped;
  for (int i = 0; i < count; ++i) digits[i] = reversed[length - 1 - i];
  return length;
}

// Amounts are mostly whole paise or other short decimals. A value that some decimal of at
// most 15 significant digits reads back as has that decimal as its shortest form, and
// whether m / 10^k reads back as the value is an exact test (both are exact doubles and the
// division rounds correctly), so the fewest decimals k that pass give the browser's text.
bool writeShortDecimal(double magnitude, bool negative, std::string& out) {
  if (!(magnitude >= 1e-6 && magnitude < 1e15)) return false;
  double scale = 1;  // 10^decimals, exact up to 10^22
  for (int decimals = 0; decimals <= 21; ++decimals, scale *= 10) {
    const double scaled = std::nearbyint(magnitude * scale);
    if (scaled >= 1e15) return false;
    if (scaled / scale != magnitude) continue;
    char digits[24];
    int count = 0;
    const int length = integerDigits(static_cast<std::uint64_t>(scaled), digits, count);
    writeFixed(digits, count, length - decimals, negative, out);
    return true;
  }
  return false;
}

// The p-digit decimal nearest to f × 2^-shift (ties to even, as printf rounds), as digits
// D with 10^(p-1) <= D < 10^p and the decimal exponent, for q = p - 1 - exponent decimals
// that keep every product below 2^127.
struct Decimal {
  std::uint64_t digits;
  int exponent;  // value ≈ digits × 10^(exponent - p + 1)
};

Decimal nearestDecimal(std::uint64_t f, int shift, int precision, int exponent) {
  for (;;) {
    const Wide scaled = static_cast<Wide>(f) * kPowersOfTen[precision - 1 - exponent];
    const Wide whole = scaled >> shift;
    if (whole < kPowersOfTen[precision - 1]) {
      --exponent;  // the estimate was one too high
      continue;
    }
    if (whole >= kPowersOfTen[precision]) {
      ++exponent;  // the estimate was one too low
      continue;
    }
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1) != 0);
    const auto digits = static_cast<std::uint64_t>(whole) + (up ? 1 : 0);
    if (digits == kPowersOfTen[precision]) return {kPowersOfTen[precision - 1], exponent + 1};
    return {digits, exponent};
  }
}

// Whether digits × 10^-decimals reads back as f × 2^-shift: it must lie within half a unit
// of the last place (a quarter below a power of two, where the gap below is half as wide),
// a tie reading back only onto an even significand.
bool readsBack(std::uint64_t digits, int decimals, std::uint64_t f, int shift) {
  const Wide decimal = static_cast<Wide>(digits) << (shift + 2);
  const Wide binary = (static_cast<Wide>(f) * kPowersOfTen[decimals]) << 2;
  const Wide unit = static_cast<Wide>(kPowersOfTen[decimals]) << 2;  // one ulp, scaled
  const bool below = decimal < binary;
  const Wide distance = below ? binary - decimal : decimal - binary;
  const Wide allowed = (below && f == (1ULL << 52)) ? unit / 4 : unit / 2;
  if (distance != allowed) return distance < allowed;
  return (f & 1) == 0;
}

// Values whose shortest form needs 16 or 17 digits (running sums such as
// 1234.5600000000002): the nearest 16-digit decimal if it reads back, else the nearest
// 17-digit one, exactly as formatNumber picks them, in 128-bit integers instead of printf
// and strtod. Limited to values from 0.01 to 10^15, where at most 19 decimals are needed
// and every product stays below 2^120.
bool writeLongDecimal(double magnitude, bool negative, std::string& out) {
  if (!(magnitude >= 0.01 && magnitude < 1e15)) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const std::uint64_t f = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int shift = 1075 - static_cast<int>(bits >> 52);  // magnitude = f × 2^-shift
  const int estimate = static_cast<int>(std::floor(std::log10(magnitude)));
  for (int precision = 16; precision <= 17; ++precision) {
    const Decimal nearest = nearestDecimal(f, shift, precision, estimate);
    const int decimals = precision - 1 - nearest.exponent;
    if (precision == 16 && !readsBack(nearest.digits, decimals, f, shift)) continue;
    char digits[24];
    int count = 0;
    integerDigits(nearest.digits, digits, count);
    writeFixed(digits, count, nearest.exponent + 1, negative, out);
    return true;
  }
  return false;
}

}  // namespace

void writeBrowserNumber(double value, std::string& out) {
  if (value == 0 && std::isfinite(value)) {
    out += '0';
    return;
  }
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  if (writeShortDecimal(magnitude, negative, out) || writeLongDecimal(magnitude, negative, out))
    return;
  out += formatNumber(value);
}

}  // namespace tallyhall
