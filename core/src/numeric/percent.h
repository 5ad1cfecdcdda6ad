#pragma once

// A margin as a share of what it was earned on, in percent: nothing when there was nothing
// to earn on (no income, no price), rather than a division by zero shown as a figure. Not
// rounded: the screen shows it to one decimal, and rounding twice would move the last one.

#include <optional>

namespace tallyhall {

inline std::optional<double> percentOf(double part, double whole) {
  if (!(whole > 0)) return std::nullopt;
  return part / whole * 100;
}

}  // namespace tallyhall
