#include "commands/page_layout.h"

#include <algorithm>

#include "pos/paper_formats.h"

namespace corvane {
namespace {

// A4 and A5 documents carry their own white border, so the sheet keeps only the quarter inch a
// desk printer cannot reach; that much is also GTK's default for every standard sheet.
constexpr double kSheetMarginMm = 6.35;
// The common shop roll is 80 mm wide and prints about 72 mm of it, which takes the 62 mm
// receipt whole; its head cannot print the last 3 mm at either edge.
constexpr double kRollWidthMm = 80;
constexpr double kRollMarginMm = 3;
// A roll is cut a little below the last line, and never shorter than a tear-off.
constexpr double kRollSlackMm = 4;
constexpr double kShortestRollMm = 60;

}  // namespace

std::variant<PageLayout, std::string> pageLayoutFor(std::string_view paper) {
  const auto& formats = tallyhall::PAPER_FORMATS;
  const auto format =
      std::find_if(formats.begin(), formats.end(), [&](const auto& f) { return f.id == paper; });
  if (format == formats.end())
    return "There is no paper \"" + std::string(paper) +
           "\" to print on; choose Thermal, A5 or A4 in the print preview.";
  if (format->id == "thermal")
    return PageLayout{std::string(format->id), "", kRollWidthMm, std::nullopt, kRollMarginMm};
  // GTK's names of the ISO sheets.
  const std::string sizeName = format->id == "A4" ? "iso_a4" : "iso_a5";
  return PageLayout{std::string(format->id), sizeName, double(format->widthMm),
                    double(format->heightMm), kSheetMarginMm};
}

double printableWidthMm(const PageLayout& layout) {
  return layout.widthMm - 2 * layout.marginMm;
}

double rollLengthMm(const PageLayout& layout, double contentWidthMm, double contentHeightMm) {
  const double scale = contentWidthMm > 0 ? printableWidthMm(layout) / contentWidthMm : 1;
  return std::max(kShortestRollMm, contentHeightMm * scale + 2 * layout.marginMm + kRollSlackMm);
}

}  // namespace corvane
