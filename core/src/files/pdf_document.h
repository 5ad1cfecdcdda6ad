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

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/generated_file.h"
#include "files/pdf_fonts.h"
#include "ports/typesetter.h"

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

// What every report and statement carries on each page: the shop at its head, the period and
// "Page 2 of 5" at its foot.
struct PdfLetterhead {
  std::string shopName;
  std::string address;
  std::string gstin;
  std::string period;  // as the foot prints it ("Period: FY 2026-27"); empty leaves it out
};

// How far the head moves a page's body down (its title at 20 mm goes to 30 mm).
inline constexpr double kLetterheadDropMm = 10;

// Where a text was set: its page (from 0), left and right ends and baseline in millimetres,
// and size; kept for checks that texts never run into each other.
struct PlacedText {
  std::size_t page = 0;
  double leftMm = 0;
  double rightMm = 0;
  double baselineMm = 0;
  double sizePt = 0;
  std::string text;
};

struct PdfDocument {
  std::string title;
  // Opens the viewer's print dialog as soon as the document is shown.
  bool printOnOpen = false;
  // One content stream per page, in page order.
  std::vector<std::string> pages;
  // Where set, text is shaped into its faces, which are embedded cut down to the glyphs
  // used; otherwise it is written in the standard fonts.
  Typesetter* typesetter = nullptr;
  // Per face used, each glyph drawn and the text it stands for (for copying and searching).
  std::map<int, std::map<std::uint32_t, std::string>> glyphTexts;
  // Drawn at the head of every page as it is added, and at the foot of all when finished.
  std::optional<PdfLetterhead> letterhead;
  // Every text drawn, in drawing order.
  std::vector<PlacedText> placed;
};

// Pairs of texts on one page whose boxes (from a little above the capitals to a little below
// the baseline) cross: a layout fault.
std::vector<std::pair<PlacedText, PlacedText>> overlappingTexts(const PdfDocument& document);

// How a document is set: its fonts and, for reports and statements, the shop's letterhead.
struct PdfSetting {
  Typesetter* typesetter = nullptr;
  std::optional<PdfLetterhead> letterhead;
};

// A document with one page; with a letterhead, the page already carries its head and the
// foot prints `period` (the setting's own where that is empty).
PdfDocument newPdfDocument(std::string title, const PdfSetting& setting = {},
                           std::string period = {});

// The text as the document can show it: as written where it embeds real fonts, otherwise
// mapped into the standard fonts' character set (`pdfSafeText`).
std::string shownText(const PdfDocument& document, std::string_view utf8);

// Width in millimetres of the text as `drawText` would set it.
double textWidthMm(const PdfDocument& document, std::string_view utf8, const TextStyle& style);

// A new page, with the letterhead's head where the document has one.
void addPage(PdfDocument& document);

// Where a body laid out from `topMm` starts on this document's pages.
inline double bodyTopMm(const PdfDocument& document, double topMm) {
  return document.letterhead ? topMm + kLetterheadDropMm : topMm;
}

// Heads the pages drawn so far and every page added after.
void setLetterhead(PdfDocument& document, PdfLetterhead letterhead);

// The text as drawn in at most `widthMm`: whole where it fits, else cut between syllables
// and ended with "…".
std::string fittedText(const PdfDocument& document, std::string_view utf8, double widthMm,
                       const TextStyle& style);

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

// The finished file: with a letterhead, every page's foot is drawn first (the page count is
// known only now).
GeneratedFile pdfFile(std::string fileName, PdfDocument document);

}  // namespace tallyhall
