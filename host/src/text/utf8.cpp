/*
 * Checks, repairs and decodes UTF-8 through one strict decoder. Each public function walks the
 * bytes from the front and steps on by the length the decoder returns. A length of 0 means
 * invalid: validation stops there, while the other two put U+FFFD in its place and move on.
 */
#include "text/utf8.h"

namespace corvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence at `i`; returns its length, or 0 when the bytes there are invalid
// (overlong forms, surrogates and values past U+10FFFF included).
size_t decodeOne(std::string_view s, size_t i, char32_t& out) {
  unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  size_t length;
  char32_t value;
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, value = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, value = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, value = b0 & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; checking first keeps the loop below
  // inside the view.
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 B9 gives 0x2, then 0x82, then 0x20B9.
    value = (value << 6) | (b & 0x3F);
  }
  // `minimum` rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  char32_t c;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = decodeOne(bytes, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string toValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t c;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = decodeOne(bytes, i, c);
    if (n == 0) {
      appendUtf8(out, kReplacement);
      // Skipping just one byte keeps valid text after a broken lead byte; FF FE therefore becomes
      // two U+FFFD.
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> out;
  char32_t c;
  for (size_t i = 0; i < text.size();) {
    size_t n = decodeOne(text, i, c);
    out.push_back(n == 0 ? kReplacement : c);
    i += n == 0 ? 1 : n;
  }
  return out;
}

}  // namespace corvane
