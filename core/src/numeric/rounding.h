#pragma once

// Money is rounded to 2 decimals and quantities to 3, the way a browser's toFixed does it:
// the exact binary value of the double is compared with the halfway point, and ties go away
// from zero. 1.005 is really 1.00499999999999989... and so becomes 1.00, while 0.125 is
// exactly representable and becomes 0.13. Neither printf (ties to even) nor
// std::round(x * 100) (the multiplication itself rounds) gives that.
namespace tallyhall {

double roundToDecimals(double value, int decimals);

inline double round2(double value) {
  return roundToDecimals(value, 2);
}
inline double round3(double value) {
  return roundToDecimals(value, 3);
}

}  // namespace tallyhall
