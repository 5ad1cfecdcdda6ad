#pragma once

// A PDF document drawn the way the reports lay themselves out: A4 portrait pages,
// coordinates in millimetres from the top-left corner of the page, font sizes in points.
//
//   PdfDocument document = newPdfDocument("Billing Report");
//   drawText(document, "Billing Report", 105, 20, {20, PdfFont::HelveticaBold, grey(30)},
//            TextAlign::Center);
//   fillRect(document, 14, 36, 182, 8, grey(235));
//   drawText(document, "Rs.1,200.00", 196, 41, {9}, TextAlign::Right);
//   addPage(document);
//   std::string bytes = pdfBytes(document);
//
// A text's y is its baseline; a rectangle's y is its top edge. Drawing always goes onto the
// last page; a new document has one page.

#include <string>
#include <string_view>
#include <vector>

#include "files/generated_file.h"
#include "files/pdf_fonts.h"

namespace tallyhall {

inline constexpr std::string_view kPdfMediaType = "application/pdf";
inline constexpr double kA4WidthMm = 210.0;
inline constexpr double kA4HeightMm = 297.0;

// Components 0 (none) to 255 (full), as the screens give them.
struct PdfColor {
  double red = 0;
  double green = 0;
  double blue = 0;
};

inline PdfColor grey(double level) {
  return {level, level, level};
}

struct TextStyle {
  double sizePt = 10;
  PdfFont font = PdfFont::Helvetica;
  PdfColor color = grey(0);
};

enum class TextAlign { Left, Center, Right };

struct PdfDocument {
  std::string title;
  // Opens the viewer's print dialog as soon as the document is shown.
  bool printOnOpen = false;
  // One content stream per page, in page order.
  std::vector<std::string> pages;
};

PdfDocument newPdfDocument(std::string title);

void addPage(PdfDocument& document);

// One line of text; `x` is its left end, centre or right end as `align` says, measured with
// the font's real widths.
void drawText(PdfDocument& document, std::string_view utf8, double xMm, double yMm,
              const TextStyle& style, TextAlign align = TextAlign::Left);

// The text wrapped to `widthMm` (see `wrapText`), one line every `lineHeightMm` from the
// baseline `yMm` down. Returns the number of lines drawn.
std::size_t drawWrappedText(PdfDocument& document, std::string_view utf8, double xMm, double yMm,
                            double widthMm, double lineHeightMm, const TextStyle& style,
                            TextAlign align = TextAlign::Left);

void fillRect(PdfDocument& document, double xMm, double yMm, double widthMm, double heightMm,
              PdfColor color);

void drawLine(PdfDocument& document, double x1Mm, double y1Mm, double x2Mm, double y2Mm,
              double lineWidthMm, PdfColor color);

// The complete file: header, objects, cross-reference table and trailer.
std::string pdfBytes(const PdfDocument& document);

GeneratedFile pdfFile(std::string fileName, const PdfDocument& document);

}  // namespace tallyhall
