/*
 * Measures, wraps, shortens and encodes text for PDF pages, working on decoded code points rather
 * than UTF-8 bytes. Widths are counted in thousandths of the font size by widthUnits, which adds
 * up shaped glyphs when a typesetter is given and standard font widths otherwise. wrapText and
 * fitText turn their millimetre limit into that unit once, then compare sums against it. Both ask
 * continuesSyllable where a text may be cut, so a change there moves line breaks and shortened
 * texts alike.
 */
#include "files/pdf_text.h"

#include <array>
#include <utility>

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

// An inch is 72 points or 25.4 mm, so 10 points come to about 3.53 mm.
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

// The order of the tests matters: U+0080 to U+009F are control characters in Unicode but printable
// codes in WinAnsi. They must become blanks before the Latin-1 test passes codes through, or
// U+0080 would print as a euro sign.
std::uint8_t winAnsiCode(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return ' ';
  if (c <= 0xFF) return static_cast<std::uint8_t>(c);
  for (const auto& [codePoint, code] : kWinAnsiExtras) {
    if (codePoint == c) return code;
  }
  return '?';
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) appendUtf8(out, c);
  return out;
}

// Width in thousandths of the font size.
double widthUnits(std::u32string_view text, PdfFont font, Typesetter* typesetter) {
  double units = 0;
  if (typesetter != nullptr) {
    // The whole text is shaped in one go, so joined or reordered glyphs count as they will be set.
    // The advances are added unscaled and so have to be in thousandths of the font size too.
    for (const GlyphRun& run : typesetter->set(toUtf8(text), fontWeight(font))) {
      for (const PlacedGlyph& glyph : run.glyphs) units += glyph.advance;
    }
    return units;
  }
  // Measures the code winAnsiBytes would write, so a character that turns into "?" takes the width
  // of "?".
  for (const char32_t c : text) units += glyphWidth(font, winAnsiCode(c));
  return units;
}

// Whether `c` belongs to the syllable `previous` is in, so a line must not break between
// them: combining marks, joiners, and in the Indic blocks (which share one layout) the vowel
// signs and anything after a virama.
bool continuesSyllable(char32_t previous, char32_t c) {
  // Gurmukhi's tippi, addak and yakash sit past the shared layout.
  if (c == 0x200C || c == 0x200D || (c >= 0x0300 && c <= 0x036F) || c == 0x0A70 || c == 0x0A71 ||
      c == 0x0A75) {
    return true;
  }
  // Each of these blocks is 0x80 long and starts at a multiple of 0x80, so the low seven bits give
  // the place within it: U+094D and U+0BCD both give 0x4D, the virama. The -1 for other characters
  // lies outside the ranges tested below.
  const auto indicOffset = [](char32_t code) -> int {
    return code >= 0x0900 && code <= 0x0DFF ? static_cast<int>(code & 0x7F) : -1;
  };
  // A virama binds whatever follows it, so this looks at the previous character before the current
  // one is considered.
  if (indicOffset(previous) == 0x4D) return true;
  const int at = indicOffset(c);
  // 0x3D is the avagraha, a letter that stands by itself, so it is cut out of the range of signs
  // around it.
  return (at >= 0x00 && at <= 0x03) || (at >= 0x3A && at <= 0x4F && at != 0x3D) ||
         (at >= 0x51 && at <= 0x57) || at == 0x62 || at == 0x63;
}

// Greedy filling of one paragraph (a text without line breaks).
void wrapParagraph(std::u32string_view paragraph, double limitUnits, PdfFont font,
                   Typesetter* typesetter, std::vector<std::string>& lines) {
  std::u32string line;
  double lineUnits = 0;
  const double blank = widthUnits(U" ", font, typesetter);
  bool placedAny = false;

  std::size_t i = 0;
  while (i < paragraph.size()) {
    // Blanks are skipped wherever they stand, so leading and trailing ones vanish and a run
    // between two words comes back as a single blank.
    if (paragraph[i] == U' ') {
      ++i;
      continue;
    }
    std::size_t end = paragraph.find(U' ', i);
    if (end == std::u32string_view::npos) end = paragraph.size();
    std::u32string_view word = paragraph.substr(i, end - i);
    i = end;

    const double wordUnits = widthUnits(word, font, typesetter);
    // With a limit of 1000, a blank of 278 and words of 500 and 300, the sum is 1078, so the
    // second word starts a new line.
    if (!line.empty() && lineUnits + blank + wordUnits <= limitUnits) {
      line += U' ';
      line += word;
      lineUnits += blank + wordUnits;
      continue;
    }
    if (!line.empty()) lines.push_back(toUtf8(line));
    line.clear();
    lineUnits = 0;
    // Stays false only when the paragraph holds no word at all, which the last line of this
    // function relies on.
    placedAny = true;
    if (wordUnits <= limitUnits) {
      line = word;
      lineUnits = wordUnits;
      continue;
    }
    // A word wider than a line is split between syllables; at least one syllable goes on
    // every line so a very narrow width still ends.
    std::size_t from = 0;
    while (from < word.size()) {
      std::size_t to = from + 1;
      while (to < word.size() && continuesSyllable(word[to - 1], word[to])) ++to;
      const std::u32string_view syllable = word.substr(from, to - from);
      const double units = widthUnits(syllable, font, typesetter);
      // The test for an empty line lets a syllable wider than the limit through, alone on its
      // line, instead of pushing out an empty line first.
      if (!line.empty() && lineUnits + units > limitUnits) {
        lines.push_back(toUtf8(line));
        line.clear();
        lineUnits = 0;
      }
      // The last piece stays in `line` after the loop, so the next word can still join it if there
      // is room.
      line += syllable;
      lineUnits += units;
      from = to;
    }
  }
  // An empty or all-blank paragraph still gives one empty line, which keeps blank lines in the
  // text visible.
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
      // The pound and yen signs are below U+0100, so without their own cases the default branch
      // would keep them as they are.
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

double textWidthMm(std::string_view utf8, double sizePt, PdfFont font, Typesetter* typesetter) {
  // For example, 500 units at 10 points are 5 points, about 1.76 mm.
  return widthUnits(decodeUtf8(utf8), font, typesetter) / 1000.0 * sizePt * kMmPerPoint;
}

FontWeight fontWeight(PdfFont font) {
  return font == PdfFont::HelveticaBold ? FontWeight::Bold : FontWeight::Regular;
}

std::string fitText(std::string_view utf8, double widthMm, double sizePt, PdfFont font,
                    Typesetter* typesetter) {
  // The reverse of the sum in textWidthMm: 100 mm at 10 points allow about 28346 units.
  const double limitUnits = widthMm / kMmPerPoint / sizePt * 1000.0;
  const std::u32string text = decodeUtf8(utf8);
  if (widthUnits(text, font, typesetter) <= limitUnits) return std::string(utf8);
  const std::u32string ellipsis = U"\u2026";
  // Widths grow with the length, so the longest start that fits is found by halving.
  std::vector<std::size_t> cuts = {0};
  // Collects the start of each syllable as a possible cut. The full length is left out because the
  // whole text has just been found too wide.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!continuesSyllable(text[i - 1], text[i])) cuts.push_back(i);
  }
  // Cut 0 is taken as fitting without being measured, so where even the ellipsis is too wide the
  // result is the ellipsis alone.
  std::size_t low = 0;
  std::size_t high = cuts.size() - 1;
  while (low < high) {
    // Rounds up so that `middle` is above `low`. With low 3 and high 4, rounding down would give 3
    // again and the loop would not end.
    const std::size_t middle = (low + high + 1) / 2;
    std::u32string candidate = text.substr(0, cuts[middle]) + ellipsis;
    if (widthUnits(candidate, font, typesetter) <= limitUnits) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  std::u32string kept = text.substr(0, cuts[low]);
  while (!kept.empty() && kept.back() == U' ') kept.pop_back();
  return toUtf8(kept + ellipsis);
}

std::vector<std::string> wrapText(std::string_view utf8, double widthMm, double sizePt,
                                  PdfFont font, Typesetter* typesetter) {
  const double limitUnits = widthMm / kMmPerPoint / sizePt * 1000.0;
  const std::u32string text = decodeUtf8(utf8);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(U'\n', start);
    const bool last = end == std::u32string::npos;
    if (last) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    // Lines ending in CR LF leave the CR here, and it would otherwise be measured and drawn as a
    // blank.
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
    wrapParagraph(paragraph, limitUnits, font, typesetter, lines);
    if (last) break;
    // After a final line break `start` equals the text's length, which substr accepts, so "a\n"
    // gives "a" and an empty line.
    start = end + 1;
  }
  return lines;
}

}  // namespace tallyhall
