#pragma once
// UTF-8 helpers for text that crosses from the file system or a URL into the pages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

bool isValidUtf8(std::string_view bytes);

// The bytes as UTF-8, every invalid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// Code points of valid UTF-8; invalid sequences yield U+FFFD.
std::vector<char32_t> codePoints(std::string_view text);

}  // namespace corvane
