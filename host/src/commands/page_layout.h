#pragma once
// The sheet a document is printed on: the paper the print preview offers, as the printer
// driver is told of it.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

struct PageLayout {
  std::string paper;     // the preview's paper: "thermal", "A5" or "A4"
  std::string sizeName;  // the driver's name of a standard sheet; empty for a roll
  double widthMm = 0;
  std::optional<double> heightMm;  // nullopt: a roll, cut as long as the document
  double marginMm = 0;             // on every side
};

// The layout for one of the preview's papers, or why there is none.
std::variant<PageLayout, std::string> pageLayoutFor(std::string_view paper);

// The width the sheet prints, inside its margins.
double printableWidthMm(const PageLayout& layout);

// A roll's sheet length, margins included, for a document of the given size. The printer
// scales a document to the roll's printable width, so a narrower one grows longer with it.
double rollLengthMm(const PageLayout& layout, double contentWidthMm, double contentHeightMm);

}  // namespace corvane
