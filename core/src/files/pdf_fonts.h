#pragma once

// The two standard PDF fonts the documents use. Every PDF reader carries them, so nothing
// is embedded; text is measured with their published advance widths, compiled in below.
// Text is written in WinAnsiEncoding, one byte per character.

#include <cstdint>
#include <string_view>

namespace tallyhall {

enum class PdfFont { Helvetica, HelveticaBold };

std::string_view baseFontName(PdfFont font);

// Advance width of a WinAnsi code in thousandths of the font size; 0 for unused codes.
int glyphWidth(PdfFont font, std::uint8_t code);

}  // namespace tallyhall
