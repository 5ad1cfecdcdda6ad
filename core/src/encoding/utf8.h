#pragma once

// UTF-8 checks and the browser's way of counting text (UTF-16 code units).

#include <cstddef>
#include <string>
#include <string_view>

namespace tallyhall {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The bytes decoded leniently: every ill-formed sequence becomes U+FFFD, as a browser's
// TextDecoder does.
std::string repairUtf8(std::string_view bytes);

// The longest prefix of a valid UTF-8 text that is at most `units` UTF-16 code units long
// (what String.prototype.slice(0, units) keeps, never splitting a character).
std::string_view utf16Prefix(std::string_view utf8, std::size_t units);

}  // namespace tallyhall
