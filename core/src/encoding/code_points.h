#pragma once

// Text as Unicode code points, for writers that must look at each character (XML's allowed
// characters, the PDF fonts' single-byte encoding).

#include <string>
#include <string_view>

namespace tallyhall {

// The code points of a UTF-8 text; ill-formed bytes become U+FFFD, as a browser decodes them.
std::u32string decodeUtf8(std::string_view bytes);

void appendUtf8(std::string& out, char32_t codePoint);

// How many UTF-16 code units the character takes in a browser's string.
inline std::size_t utf16Units(char32_t codePoint) {
  return codePoint > 0xFFFF ? 2 : 1;
}

}  // namespace tallyhall
