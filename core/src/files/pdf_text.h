#pragma once

// Text for the standard PDF fonts: the mapping documents apply to user texts, the font's
// one-byte encoding, measuring and wrapping.

#include <string>
#include <string_view>
#include <vector>

#include "files/pdf_fonts.h"
#include "ports/typesetter.h"

namespace tallyhall {

// Keeps a text inside the fonts' character set: "₹" -> "Rs.", "€" -> "EUR", "£" -> "GBP",
// "¥" -> "JPY", "₩" -> "KRW", then every other character above U+00FF -> "?" (one per
// UTF-16 unit, as a browser's replace counts them). Latin-1 stays as it is.
std::string pdfSafeText(std::string_view utf8);

// The text in WinAnsiEncoding: Latin-1 and the encoding's extra characters (€, dashes,
// curly quotes, bullet, ellipsis, ...) as themselves; control characters, which have no
// glyph, as a blank; anything else as "?".
std::string winAnsiBytes(std::string_view utf8);

// Width in millimetres of the text set in the font at the size in points: in the standard
// font, or as the typesetter shapes it where there is one.
double textWidthMm(std::string_view utf8, double sizePt, PdfFont font,
                   Typesetter* typesetter = nullptr);

// The text broken into lines no wider than `widthMm`: at line breaks in the text, then
// between words (runs of blanks collapse at a break), and inside a word that alone is
// wider than a line, never inside a syllable (before a vowel sign or after a virama). An
// empty text gives one empty line.
std::vector<std::string> wrapText(std::string_view utf8, double widthMm, double sizePt,
                                  PdfFont font, Typesetter* typesetter = nullptr);

// The longest start of the text, cut between syllables, that with "…" after it fits
// `widthMm`; the whole text where it fits as it is.
std::string fitText(std::string_view utf8, double widthMm, double sizePt, PdfFont font,
                    Typesetter* typesetter = nullptr);

FontWeight fontWeight(PdfFont font);

}  // namespace tallyhall
