#include "encoding/utf8.h"

#include <cstdint>

namespace tallyhall {
namespace {

struct SequenceShape {
  std::size_t length;       // 0 for a byte that cannot start a sequence
  std::uint8_t secondLow;   // allowed range of the second byte, which excludes overlongs,
  std::uint8_t secondHigh;  // surrogates and values past U+10FFFF
};

SequenceShape shapeOf(std::uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

// How many bytes from `i` belong to the sequence: its full length when well-formed;
// otherwise, negated, the bytes a lenient decoder replaces by one U+FFFD (the maximal
// valid prefix, at least one byte).
std::ptrdiff_t scan(std::string_view s, std::size_t i) {
  const SequenceShape shape = shapeOf(static_cast<std::uint8_t>(s[i]));
  if (shape.length == 0) return -1;
  std::size_t k = 1;
  for (; k < shape.length; ++k) {
    if (i + k >= s.size()) break;
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    const std::uint8_t low = k == 1 ? shape.secondLow : 0x80;
    const std::uint8_t high = k == 1 ? shape.secondHigh : 0xBF;
    if (b < low || b > high) break;
  }
  if (k == shape.length) return static_cast<std::ptrdiff_t>(k);
  return -static_cast<std::ptrdiff_t>(k);
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::ptrdiff_t length = scan(bytes, i);
    if (length < 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::string repairUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::ptrdiff_t length = scan(bytes, i);
    if (length > 0) {
      out.append(bytes.substr(i, static_cast<std::size_t>(length)));
      i += static_cast<std::size_t>(length);
    } else {
      out.append("\xEF\xBF\xBD");
      i += static_cast<std::size_t>(-length);
    }
  }
  return out;
}

std::string_view utf16Prefix(std::string_view utf8, std::size_t units) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t cost = length == 4 ? 2 : 1;
    if (used + cost > units) break;
    used += cost;
    i += length;
  }
  return utf8.substr(0, i);
}

}  // namespace tallyhall
