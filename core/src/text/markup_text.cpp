/*
 * Escapes text for XML and HTML through one shared switch of references, where the markup kind
 * decides the characters that only one of them replaces. XML text is decoded into code points when
 * it may hold something to drop, while HTML is handled byte by byte.
 */
#include "text/markup_text.h"

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

enum class Markup { Xml, Html };

// Writes the reference standing for `c` in this markup; false when `c` stands for itself.
bool appendReference(std::string& out, char32_t c, Markup markup) {
  switch (c) {
    case '&':
      out += "&amp;";
      return true;
    case '<':
      out += "&lt;";
      return true;
    case '>':
      out += "&gt;";
      return true;
    case '"':
      out += "&quot;";
      return true;
    case '\r':
      if (markup != Markup::Xml) return false;
      out += "&#13;";
      return true;
    case '\'':
      if (markup != Markup::Html) return false;
      out += "&#39;";
      return true;
    default:
      return false;
  }
}

bool allowedInXml(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return c != 0xFFFE && c != 0xFFFF;
}

// Printable ASCII has nothing to drop, so it can skip decoding. Bytes from 0x80 up need it, since
// U+FFFE and U+FFFF show only as whole code points.
bool needsCodePointPass(std::string_view text) {
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c >= 0x80) return true;
  }
  return false;
}

}  // namespace

void appendXmlText(std::string& out, std::string_view utf8) {
  if (!needsCodePointPass(utf8)) {
    for (const char c : utf8) {
      if (!appendReference(out, static_cast<unsigned char>(c), Markup::Xml)) out += c;
    }
    return;
  }
  for (const char32_t c : decodeUtf8(utf8)) {
    if (allowedInXml(c) && !appendReference(out, c, Markup::Xml)) appendUtf8(out, c);
  }
}

std::string xmlText(std::string_view utf8) {
  std::string out;
  appendXmlText(out, utf8);
  return out;
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so none is mistaken for markup.
    if (!appendReference(out, static_cast<unsigned char>(c), Markup::Html)) out += c;
  }
  return out;
}

}  // namespace tallyhall
