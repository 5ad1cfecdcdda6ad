/*
 * Escapes text for XML in one of two ways: printable ASCII goes byte by byte, while text holding
 * any control or non-ASCII byte is decoded into code points, filtered and written back as UTF-8.
 */
#include "files/xml_text.h"

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

bool allowedInXml(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return c != 0xFFFE && c != 0xFFFF;
}

// Below 0x80 a byte is its own code point, so it needs no decoding. Tab and LF also return true,
// though allowedInXml then keeps them.
bool needsCodePointPass(std::string_view text) {
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c >= 0x80) return true;
  }
  return false;
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\r':
      out += "&#13;";
      break;
    default:
      appendUtf8(out, c);
  }
}

}  // namespace

void appendXmlText(std::string& out, std::string_view utf8) {
  if (!needsCodePointPass(utf8)) {
    for (const char c : utf8) appendEscaped(out, static_cast<unsigned char>(c));
    return;
  }
  for (const char32_t c : decodeUtf8(utf8)) {
    if (allowedInXml(c)) appendEscaped(out, c);
  }
}

std::string xmlText(std::string_view utf8) {
  std::string out;
  appendXmlText(out, utf8);
  return out;
}

}  // namespace tallyhall
