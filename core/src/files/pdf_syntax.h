#pragma once

// The pieces of PDF syntax the page contents and the file structure are written with.

#include <string>
#include <string_view>

#include "files/pdf_fonts.h"

namespace tallyhall {

// A real number as PDF wants it: plain decimal, at most three decimals, no exponent.
std::string pdfNumber(double value);

// A literal string "( ... )" of the given bytes, with parentheses and backslashes escaped
// and bytes outside printable ASCII as octal escapes, so content streams stay ASCII.
std::string pdfLiteralString(std::string_view bytes);

// A text string for the document information (title): UTF-16BE with a byte-order mark,
// written in hex, so any Unicode title survives.
std::string pdfTextString(std::string_view utf8);

// The name under which the page resources list the font ("F1", "F2").
std::string_view pdfFontResourceName(PdfFont font);

}  // namespace tallyhall
