#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyhall {

// A number written as a browser writes it (String(n), JSON.stringify): the shortest text
// that reads back as the same double, whole numbers without ".0", exponent form only below
// 1e-6 or from 1e21 up. Not-a-number and infinities have no JSON form and become "null".
std::string formatNumber(double value);

// The value of the longest leading decimal number of a text, as parseFloat reads it:
// leading white space skipped, an optional sign, digits with an optional fraction and
// exponent, or "Infinity". No number at the start gives nullopt (parseFloat's NaN).
std::optional<double> parseLeadingNumber(std::string_view text);

// A number shown with exactly `decimals` decimals after rounding as round2/round3 do.
std::string formatFixed(double value, int decimals);

// formatFixed with the whole part grouped the Indian way: the last three digits, then pairs
// (1,23,45,678.50), the sign in front. For people to read; files carry plain numbers.
std::string formatIndianGrouped(double value, int decimals);

}  // namespace tallyhall
