#include "files/pdf_text.h"

#include <array>
#include <utility>

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// WinAnsiEncoding's codes 0x80-0x9F, where it departs from Latin-1.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 27> kWinAnsiExtras = {{
    {U'\u20AC', 0x80}, {U'\u201A', 0x82}, {U'\u0192', 0x83}, {U'\u201E', 0x84}, {U'\u2026', 0x85},
    {U'\u2020', 0x86}, {U'\u2021', 0x87}, {U'\u02C6', 0x88}, {U'\u2030', 0x89}, {U'\u0160', 0x8A},
    {U'\u2039', 0x8B}, {U'\u0152', 0x8C}, {U'\u017D', 0x8E}, {U'\u2018', 0x91}, {U'\u2019', 0x92},
    {U'\u201C', 0x93}, {U'\u201D', 0x94}, {U'\u2022', 0x95}, {U'\u2013', 0x96}, {U'\u2014', 0x97},
    {U'\u02DC', 0x98}, {U'\u2122', 0x99}, {U'\u0161', 0x9A}, {U'\u203A', 0x9B}, {U'\u0153', 0x9C},
    {U'\u017E', 0x9E}, {U'\u0178', 0x9F},
}};

std::uint8_t winAnsiCode(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return ' ';
  if (c <= 0xFF) return static_cast<std::uint8_t>(c);
  for (const auto& [codePoint, code] : kWinAnsiExtras) {
    if (codePoint == c) return code;
  }
  return '?';
}

double widthUnits(std::u32string_view text, PdfFont font) {
  double units = 0;
  for (const char32_t c : text) units += glyphWidth(font, winAnsiCode(c));
  return units;
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) appendUtf8(out, c);
  return out;
}

// Greedy filling of one paragraph (a text without line breaks).
void wrapParagraph(std::u32string_view paragraph, double limitUnits, PdfFont font,
                   std::vector<std::string>& lines) {
  std::u32string line;
  double lineUnits = 0;
  const double blank = glyphWidth(font, ' ');
  bool placedAny = false;

  std::size_t i = 0;
  while (i < paragraph.size()) {
    if (paragraph[i] == U' ') {
      ++i;
      continue;
    }
    std::size_t end = paragraph.find(U' ', i);
    if (end == std::u32string_view::npos) end = paragraph.size();
    std::u32string_view word = paragraph.substr(i, end - i);
    i = end;

    const double wordUnits = widthUnits(word, font);
    if (!line.empty() && lineUnits + blank + wordUnits <= limitUnits) {
      line += U' ';
      line += word;
      lineUnits += blank + wordUnits;
      continue;
    }
    if (!line.empty()) lines.push_back(toUtf8(line));
    line.clear();
    lineUnits = 0;
    placedAny = true;
    // A word wider than a line is split between characters; at least one character goes on
    // every line so a very narrow width still ends.
    for (const char32_t c : word) {
      const double units = glyphWidth(font, winAnsiCode(c));
      if (!line.empty() && lineUnits + units > limitUnits) {
        lines.push_back(toUtf8(line));
        line.clear();
        lineUnits = 0;
      }
      line += c;
      lineUnits += units;
    }
  }
  if (!line.empty() || !placedAny) lines.push_back(toUtf8(line));
}

}  // namespace

std::string pdfSafeText(std::string_view utf8) {
  std::string out;
  for (const char32_t c : decodeUtf8(utf8)) {
    switch (c) {
      case U'\u20B9':
        out += "Rs.";
        break;
      case U'\u20AC':
        out += "EUR";
        break;
      case U'\u00A3':
        out += "GBP";
        break;
      case U'\u00A5':
        out += "JPY";
        break;
      case U'\u20A9':
        out += "KRW";
        break;
      default:
        if (c <= 0xFF) {
          appendUtf8(out, c);
        } else {
          out.append(utf16Units(c), '?');
        }
    }
  }
  return out;
}

std::string winAnsiBytes(std::string_view utf8) {
  std::string out;
  for (const char32_t c : decodeUtf8(utf8)) out += static_cast<char>(winAnsiCode(c));
  return out;
}

double textWidthMm(std::string_view utf8, double sizePt, PdfFont font) {
  return widthUnits(decodeUtf8(utf8), font) / 1000.0 * sizePt * kMmPerPoint;
}

std::vector<std::string> wrapText(std::string_view utf8, double widthMm, double sizePt,
                                  PdfFont font) {
  const double limitUnits = widthMm / kMmPerPoint / sizePt * 1000.0;
  const std::u32string text = decodeUtf8(utf8);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(U'\n', start);
    const bool last = end == std::u32string::npos;
    if (last) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
    wrapParagraph(paragraph, limitUnits, font, lines);
    if (last) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace tallyhall
