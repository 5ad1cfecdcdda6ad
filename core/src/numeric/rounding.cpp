/*
 * Rounds by integer arithmetic on the double's exact bits, so the tie test sees the true value.
 * For 0.125 to 2 decimals, the mantissa is 2^52 and the shift 55; the quotient is 12 with a
 * remainder of exactly half, which rounds up to 13 and gives 0.13.
 */
#include "numeric/rounding.h"

#include <cmath>
#include <cstdint>

namespace tallyhall {
namespace {

constexpr int kMantissaBits = 53;

// Up to 18 decimals fit in 64 bits.
std::int64_t powerOfTen(int decimals) {
  std::int64_t p = 1;
  for (int i = 0; i < decimals; ++i) p *= 10;
  return p;
}

}  // namespace

double roundToDecimals(double value, int decimals) {
  if (!std::isfinite(value) || value == 0) return value;
  const std::int64_t scale = powerOfTen(decimals);

  // value = mantissa * 2^exponent exactly, with a 53-bit integer mantissa.
  int binaryExponent = 0;
  const double fraction = std::frexp(std::fabs(value), &binaryExponent);
  const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, kMantissaBits));
  const int exponent = binaryExponent - kMantissaBits;
  if (exponent >= 0) return value;  // already a whole number

  // value * scale = numerator / 2^shift, computed without any rounding.
  const unsigned __int128 numerator = static_cast<unsigned __int128>(mantissa) * scale;
  const int shift = -exponent;
  unsigned __int128 quotient = 0;
  bool roundUp = false;
  // For larger shifts the value is far below half a unit, so the quotient stays 0.
  if (shift < 127) {
    quotient = numerator >> shift;
    const unsigned __int128 remainder = numerator - (quotient << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    roundUp = remainder >= half;
  }
  if (roundUp) ++quotient;
  const double magnitude = static_cast<double>(quotient) / static_cast<double>(scale);
  return value < 0 ? -magnitude : magnitude;
}

}  // namespace tallyhall
