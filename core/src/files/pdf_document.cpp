/*
 * Draws text, rectangles and lines by appending PDF operators to the content stream of the last
 * page, turning millimetres from the top into points from the bottom. Text takes one of two paths:
 * with a typesetter it is shaped into glyph runs, without one it is written as WinAnsi bytes in a
 * standard font. Both paths record non-blank text in placed, which overlappingTexts examines. A
 * letterhead's heads are drawn when it is set or a page is added, but its feet wait for pdfFile,
 * because they print the page total.
 */
#include "files/pdf_document.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "encoding/code_points.h"
#include "files/pdf_syntax.h"
#include "files/pdf_text.h"

namespace tallyhall {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPageHeightPt = kA4HeightMm * kPointsPerMm;

double xPt(double mm) {
  return mm * kPointsPerMm;
}
// PDF measures y upwards from the bottom edge, so 0 mm becomes about 841.89 pt and 297 mm becomes
// 0.
double yPt(double mmFromTop) {
  return kPageHeightPt - mmFromTop * kPointsPerMm;
}

std::string colorOperands(PdfColor color) {
  return pdfNumber(color.red / 255.0) + " " + pdfNumber(color.green / 255.0) + " " +
         pdfNumber(color.blue / 255.0);
}

// The reference points into pages, so it must not be kept across a call that adds a page.
std::string& currentPage(PdfDocument& document) {
  if (document.pages.empty()) document.pages.emplace_back();
  return document.pages.back();
}

void notePlaced(PdfDocument& document, std::string_view utf8, double xMm, double widthMm,
                double yMm, const TextStyle& style) {
  if (utf8.find_first_not_of(' ') == std::string_view::npos) return;
  // Makes sure a page exists before its index is taken; with no pages, size() - 1 would wrap
  // around.
  currentPage(document);
  document.placed.push_back(
      {document.pages.size() - 1, xMm, xMm + widthMm, yMm, style.sizePt, std::string(utf8)});
}

// The glyphs' text for copying and searching: each cluster's characters go to its first
// glyph. Answers whether every cluster is one character in one glyph; where not (conjuncts,
// reordered vowel signs), the shown text also carries the characters as written.
bool noteGlyphTexts(PdfDocument& document, const GlyphRun& run) {
  // Shaping can reorder glyphs, so a cluster's end comes from the sorted starts, not from the next
  // glyph. With starts 0, 3 and 6 in a 9-byte text, cluster 3 covers bytes 3 to 5 and cluster 6
  // runs to the end.
  std::vector<std::uint32_t> starts;
  for (const PlacedGlyph& glyph : run.glyphs) starts.push_back(glyph.cluster);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  const auto clusterText = [&](std::uint32_t start) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), start);
    const std::size_t end = next == starts.end() ? run.text.size() : *next;
    return run.text.substr(start, end - start);
  };
  bool oneToOne = starts.size() == run.glyphs.size();
  std::map<std::uint32_t, std::string>& texts = document.glyphTexts[run.face];
  std::uint32_t previous = UINT32_MAX;
  for (const PlacedGlyph& glyph : run.glyphs) {
    const bool first = glyph.cluster != previous;
    previous = glyph.cluster;
    const std::string text = first ? clusterText(glyph.cluster) : std::string();
    if (decodeUtf8(text).size() != 1) oneToOne = false;
    // A glyph has one entry per face for the whole document. An empty text gives way to a later
    // real one; a differing real text keeps the first and clears oneToOne.
    auto [at, added] = texts.try_emplace(glyph.glyph, text);
    if (!added && at->second.empty()) at->second = text;
    if (at->second != text) oneToOne = false;
  }
  return oneToOne;
}

// Shaped text: each run in its face, glyphs moved by shaping from where their own widths
// would put them with TJ adjustments, and raised or lowered (marks) with the text rise.
void drawSetText(PdfDocument& document, std::string_view utf8, double xMm, double yMm,
                 const TextStyle& style, TextAlign align) {
  const std::vector<GlyphRun> runs = document.typesetter->set(utf8, fontWeight(style.font));
  double units = 0;
  for (const GlyphRun& run : runs) {
    for (const PlacedGlyph& glyph : run.glyphs) units += glyph.advance;
  }
  const double width = units / 1000.0 * style.sizePt / kPointsPerMm;
  if (align != TextAlign::Left) xMm -= align == TextAlign::Right ? width : width / 2;
  notePlaced(document, utf8, xMm, width, yMm, style);
  bool oneToOne = true;
  std::string shown;
  for (const GlyphRun& run : runs) {
    if (run.glyphs.empty()) continue;
    if (!noteGlyphTexts(document, run)) oneToOne = false;
    shown += "/T" + std::to_string(run.face) + " " + pdfNumber(style.sizePt) + " Tf [";
    double pending = 0;  // pen movement owed before the next glyph, in 1/1000 em
    bool raised = false;
    for (const PlacedGlyph& glyph : run.glyphs) {
      const bool rise = glyph.yOffset != 0;
      // The rise cannot change inside a TJ array, so the array is closed and reopened around Ts.
      // Testing raised does the same for the first unshifted glyph after a shifted one, which
      // brings the rise back to 0.
      if (rise || raised) {
        shown += "] TJ " + pdfNumber(glyph.yOffset / 1000.0 * style.sizePt) + " Ts [";
        raised = rise;
      }
      pending += glyph.xOffset;
      // TJ numbers are subtracted from the pen position, so a move to the right is written as a
      // negative number.
      if (pending != 0) shown += pdfNumber(-pending) + " ";
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%04X>", glyph.glyph & 0xFFFF);
      shown += hex;
      // The viewer moves on by the font's own width, and what remains is owed to the next glyph.
      // With advance 600, offset 20 and own width 550, 30 is carried over.
      pending = glyph.advance - glyph.xOffset - document.typesetter->advance(run.face, glyph.glyph);
    }
    if (pending != 0) shown += " " + pdfNumber(-pending);
    shown += "] TJ ";
    // Text rise outlasts the text object, so leaving it set would shift later text.
    if (raised) shown += "0 Ts ";
  }
  std::string& page = currentPage(document);
  if (!oneToOne) page += "/Span << /ActualText " + pdfTextString(utf8) + " >> BDC ";
  page += "BT " + colorOperands(style.color) + " rg " + pdfNumber(xPt(xMm)) + " " +
          pdfNumber(yPt(yMm)) + " Td " + shown + "ET";
  page += oneToOne ? "\n" : " EMC\n";
}

}  // namespace

PdfDocument newPdfDocument(std::string title, const PdfSetting& setting, std::string period) {
  PdfDocument document;
  document.title = std::move(title);
  document.pages.emplace_back();
  // The typesetter must be in place before setLetterhead, which measures and draws the head with
  // it.
  document.typesetter = setting.typesetter;
  if (setting.letterhead) {
    PdfLetterhead letterhead = *setting.letterhead;
    if (!period.empty()) letterhead.period = std::move(period);
    setLetterhead(document, std::move(letterhead));
  }
  return document;
}

std::string shownText(const PdfDocument& document, std::string_view utf8) {
  return document.typesetter != nullptr ? std::string(utf8) : pdfSafeText(utf8);
}

double textWidthMm(const PdfDocument& document, std::string_view utf8, const TextStyle& style) {
  return textWidthMm(utf8, style.sizePt, style.font, document.typesetter);
}

namespace {

constexpr double kLeftMm = 14;
constexpr double kRightMm = 196;

void drawHead(PdfDocument& document) {
  const PdfLetterhead& head = *document.letterhead;
  const TextStyle name{11, PdfFont::HelveticaBold, grey(20)};
  const TextStyle gstin{8.5, PdfFont::HelveticaBold, grey(60)};
  const TextStyle address{8, PdfFont::Helvetica, grey(90)};
  double nameWidth = kRightMm - kLeftMm;
  if (!head.gstin.empty()) {
    const std::string text = "GSTIN: " + head.gstin;
    drawText(document, text, kRightMm, 11, gstin, TextAlign::Right);
    // The shop name gets what the right-hand text leaves, less a 6 mm gap: a 40 mm text leaves 182
    // - 40 - 6 = 136 mm.
    nameWidth -= textWidthMm(document, text, gstin) + 6;
  }
  drawText(document, fittedText(document, head.shopName, nameWidth, name), kLeftMm, 11, name);
  if (!head.address.empty()) {
    // An address typed over several lines reads as one line here.
    std::string oneLine;
    // Blank lines and a carriage return before the break are dropped: "12 Main Road\r\n\nPune"
    // becomes "12 Main Road, Pune". On the last line find returns npos, min turns that into the
    // size, and end + 1 ends the loop.
    for (std::size_t at = 0; at < head.address.size();) {
      const std::size_t end = std::min(head.address.find('\n', at), head.address.size());
      std::string line = head.address.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) oneLine += (oneLine.empty() ? "" : ", ") + line;
      at = end + 1;
    }
    drawText(document, fittedText(document, oneLine, kRightMm - kLeftMm, address), kLeftMm, 15.5,
             address);
  }
  drawLine(document, kLeftMm, 18.5, kRightMm, 18.5, 0.3, grey(170));
}

// Drawing reaches only the last page, so the pages are taken out and put back one at a time. Each
// is the last while its foot is drawn, which also gives placed the right page index. The total is
// counted before pages is emptied.
void drawFoots(PdfDocument& document) {
  const TextStyle foot{8, PdfFont::Helvetica, grey(110)};
  const std::size_t count = document.pages.size();
  std::vector<std::string> bodies = std::move(document.pages);
  document.pages.clear();
  for (std::size_t i = 0; i < count; ++i) {
    document.pages.push_back(std::move(bodies[i]));
    drawLine(document, kLeftMm, 284, kRightMm, 284, 0.2, grey(200));
    if (!document.letterhead->period.empty()) {
      drawText(document, fittedText(document, document.letterhead->period, 130, foot), kLeftMm, 289,
               foot);
    }
    drawText(document, "Page " + std::to_string(i + 1) + " of " + std::to_string(count), kRightMm,
             289, foot, TextAlign::Right);
  }
}

}  // namespace

void addPage(PdfDocument& document) {
  document.pages.emplace_back();
  if (document.letterhead) drawHead(document);
}

// Each head goes in before its body, so the body paints over it. Bodies do not move down, so
// layouts must start lower, as bodyTopMm computes, and the pages should carry no head yet.
void setLetterhead(PdfDocument& document, PdfLetterhead letterhead) {
  document.letterhead = std::move(letterhead);
  std::vector<std::string> bodies = std::move(document.pages);
  document.pages.clear();
  for (std::string& body : bodies) {
    document.pages.emplace_back();
    drawHead(document);
    document.pages.back() += body;
  }
}

std::string fittedText(const PdfDocument& document, std::string_view utf8, double widthMm,
                       const TextStyle& style) {
  return fitText(utf8, widthMm, style.sizePt, style.font, document.typesetter);
}

void drawText(PdfDocument& document, std::string_view utf8, double xMm, double yMm,
              const TextStyle& style, TextAlign align) {
  if (document.typesetter != nullptr) {
    drawSetText(document, utf8, xMm, yMm, style, align);
    return;
  }
  const double width = textWidthMm(utf8, style.sizePt, style.font);
  if (align != TextAlign::Left) xMm -= align == TextAlign::Right ? width : width / 2;
  notePlaced(document, utf8, xMm, width, yMm, style);
  std::string& page = currentPage(document);
  page += "BT /";
  page += pdfFontResourceName(style.font);
  page += " " + pdfNumber(style.sizePt) + " Tf " + colorOperands(style.color) + " rg " +
          pdfNumber(xPt(xMm)) + " " + pdfNumber(yPt(yMm)) + " Td ";
  page += pdfLiteralString(winAnsiBytes(utf8));
  page += " Tj ET\n";
}

std::size_t drawWrappedText(PdfDocument& document, std::string_view utf8, double xMm, double yMm,
                            double widthMm, double lineHeightMm, const TextStyle& style,
                            TextAlign align) {
  const std::vector<std::string> lines =
      wrapText(utf8, widthMm, style.sizePt, style.font, document.typesetter);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    drawText(document, lines[i], xMm, yMm + static_cast<double>(i) * lineHeightMm, style, align);
  }
  return lines.size();
}

void fillRect(PdfDocument& document, double xMm, double yMm, double widthMm, double heightMm,
              PdfColor color) {
  // The re operator starts from the lower-left corner: a box at 36 mm, 8 mm high, starts 44 mm
  // from the top, at 717.165 pt. q and Q keep the colour from reaching later drawing.
  currentPage(document) += "q " + colorOperands(color) + " rg " + pdfNumber(xPt(xMm)) + " " +
                           pdfNumber(yPt(yMm + heightMm)) + " " + pdfNumber(xPt(widthMm)) + " " +
                           pdfNumber(heightMm * kPointsPerMm) + " re f Q\n";
}

void drawLine(PdfDocument& document, double x1Mm, double y1Mm, double x2Mm, double y2Mm,
              double lineWidthMm, PdfColor color) {
  currentPage(document) += "q " + colorOperands(color) + " RG " +
                           pdfNumber(lineWidthMm * kPointsPerMm) + " w " + pdfNumber(xPt(x1Mm)) +
                           " " + pdfNumber(yPt(y1Mm)) + " m " + pdfNumber(xPt(x2Mm)) + " " +
                           pdfNumber(yPt(y2Mm)) + " l S Q\n";
}

std::vector<std::pair<PlacedText, PlacedText>> overlappingTexts(const PdfDocument& document) {
  // A text's box reaches from its capitals down to its descenders, roughly.
  const auto top = [](const PlacedText& t) { return t.baselineMm - 0.7 * t.sizePt / kPointsPerMm; };
  const auto bottom = [](const PlacedText& t) {
    return t.baselineMm + 0.2 * t.sizePt / kPointsPerMm;
  };
  constexpr double kToleranceMm = 0.2;
  std::vector<std::pair<PlacedText, PlacedText>> crossing;
  const std::vector<PlacedText>& placed = document.placed;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const PlacedText& a = placed[i];
      const PlacedText& b = placed[j];
      if (a.page != b.page) continue;
      // A negative value is a gap. The boxes of two 10 pt texts are about 3.2 mm high, so
      // baselines 2 mm apart share about 1.2 mm and count if they also cross sideways.
      const double across = std::min(a.rightMm, b.rightMm) - std::max(a.leftMm, b.leftMm);
      const double down = std::min(bottom(a), bottom(b)) - std::max(top(a), top(b));
      if (across > kToleranceMm && down > kToleranceMm) crossing.emplace_back(a, b);
    }
  }
  return crossing;
}

GeneratedFile pdfFile(std::string fileName, PdfDocument document) {
  // Feet go in before the bytes are written, since pdfBytes takes the pages as they stand.
  if (document.letterhead) drawFoots(document);
  return {std::move(fileName), std::string(kPdfMediaType), pdfBytes(document)};
}

}  // namespace tallyhall
