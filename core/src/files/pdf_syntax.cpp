/*
 * Writes numbers, byte strings and Unicode strings in the forms PDF syntax accepts. Both string
 * writers produce plain ASCII, through octal escapes or hex digits.
 */
#include "files/pdf_syntax.h"

#include <cmath>
#include <cstdio>

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

void appendHex16(std::string& out, unsigned value) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
  out += digits;
}

}  // namespace

std::string pdfNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  // Three fixed decimals put a point in the text, so stripping zeros stops there and cannot eat
  // into the whole part: 100.000 becomes 100.
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string out(text);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  // -0.0004 is rounded to -0.000 and stripped to -0.
  if (out == "-0") out = "0";
  return out;
}

std::string pdfLiteralString(std::string_view bytes) {
  std::string out = "(";
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += byte;
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    } else {
      out += byte;
    }
  }
  out += ')';
  return out;
}

std::string pdfTextString(std::string_view utf8) {
  std::string out = "<FEFF";
  for (const char32_t c : decodeUtf8(utf8)) {
    if (c > 0xFFFF) {
      // U+1F600 leaves 0xF600 here: its upper bits give the surrogate D83D and its low ten bits
      // give DE00.
      const char32_t v = c - 0x10000;
      appendHex16(out, 0xD800 + (v >> 10));
      appendHex16(out, 0xDC00 + (v & 0x3FF));
    } else {
      appendHex16(out, c);
    }
  }
  out += '>';
  return out;
}

std::string_view pdfFontResourceName(PdfFont font) {
  return font == PdfFont::HelveticaBold ? "F2" : "F1";
}

}  // namespace tallyhall
