#include "files/pdf_document.h"

#include "files/pdf_syntax.h"
#include "files/pdf_text.h"

namespace tallyhall {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPageHeightPt = kA4HeightMm * kPointsPerMm;

double xPt(double mm) {
  return mm * kPointsPerMm;
}
double yPt(double mmFromTop) {
  return kPageHeightPt - mmFromTop * kPointsPerMm;
}

std::string colorOperands(PdfColor color) {
  return pdfNumber(color.red / 255.0) + " " + pdfNumber(color.green / 255.0) + " " +
         pdfNumber(color.blue / 255.0);
}

std::string& currentPage(PdfDocument& document) {
  if (document.pages.empty()) document.pages.emplace_back();
  return document.pages.back();
}

}  // namespace

PdfDocument newPdfDocument(std::string title) {
  PdfDocument document;
  document.title = std::move(title);
  document.pages.emplace_back();
  return document;
}

void addPage(PdfDocument& document) {
  document.pages.emplace_back();
}

void drawText(PdfDocument& document, std::string_view utf8, double xMm, double yMm,
              const TextStyle& style, TextAlign align) {
  if (align != TextAlign::Left) {
    const double width = textWidthMm(utf8, style.sizePt, style.font);
    xMm -= align == TextAlign::Right ? width : width / 2;
  }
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
  const std::vector<std::string> lines = wrapText(utf8, widthMm, style.sizePt, style.font);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    drawText(document, lines[i], xMm, yMm + static_cast<double>(i) * lineHeightMm, style, align);
  }
  return lines.size();
}

void fillRect(PdfDocument& document, double xMm, double yMm, double widthMm, double heightMm,
              PdfColor color) {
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

GeneratedFile pdfFile(std::string fileName, const PdfDocument& document) {
  return {std::move(fileName), std::string(kPdfMediaType), pdfBytes(document)};
}

}  // namespace tallyhall
