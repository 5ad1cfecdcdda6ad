#pragma once

// Small text helpers: search boxes trim and compare case-blind, records trim what was typed.
// Case folding covers ASCII letters only; other letters compare as written.

#include <string>
#include <string_view>

namespace tallyhall {

std::string lowerCase(std::string_view text);
std::string trimmed(std::string_view text);
bool containsCaseBlind(std::string_view haystack, std::string_view needle);

}  // namespace tallyhall
