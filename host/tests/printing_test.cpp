#include <gtest/gtest.h>

#include "commands/dispatch.h"
#include "commands/page_layout.h"
#include "test_support.h"

namespace corvane {
namespace {

using nlohmann::json;

// A sandbox whose printer records what it was asked to print.
struct PrintingSandbox : testing::Sandbox {
  std::vector<std::pair<std::string, PageLayout>> printed;
  std::optional<std::string> printerError;
  PrintingSandbox() {
    context.print = [this](const std::string& html, const PageLayout& layout) {
      if (printerError) return printerError;
      printed.emplace_back(html, layout);
      return std::optional<std::string>();
    };
  }
};

TEST(PrintDocument, PrintsOnTheSheetOfTheChosenPaper) {
  const struct {
    std::string paper, sizeName;
    double widthMm;
    std::optional<double> heightMm;
  } cases[] = {
      {"A4", "iso_a4", 210, 297},
      {"A5", "iso_a5", 148, 210},
      {"thermal", "", 80, std::nullopt},  // a roll, cut to the document's length
  };
  for (const auto& c : cases) {
    PrintingSandbox sandbox;
    const CommandResult result = dispatchCommand(sandbox.context, "print_document",
                                                 {{"html", "<p>INV-7</p>"}, {"paper", c.paper}});
    EXPECT_FALSE(result.error) << c.paper << ": " << result.error.value_or("");
    ASSERT_EQ(sandbox.printed.size(), 1u) << c.paper;
    const auto& [html, layout] = sandbox.printed[0];
    EXPECT_EQ(html, "<p>INV-7</p>");
    EXPECT_EQ(layout.paper, c.paper);
    EXPECT_EQ(layout.sizeName, c.sizeName) << c.paper;
    EXPECT_EQ(layout.widthMm, c.widthMm) << c.paper;
    EXPECT_EQ(layout.heightMm, c.heightMm) << c.paper;
    // A printer cannot print to the very edge of its paper.
    EXPECT_GT(layout.marginMm, 0) << c.paper;
  }
}

TEST(PrintDocument, RefusesWhatCannotBePrintedAndSaysWhy) {
  const struct {
    json arguments;
    std::string error;
    std::optional<std::string> printerError;
  } cases[] = {
      {{{"html", "<p/>"}, {"paper", "letter"}},
       "There is no paper \"letter\" to print on; choose Thermal, A5 or A4 in the print preview.",
       std::nullopt},
      {{{"html", ""}, {"paper", "A4"}},
       "The document to print is empty; close the preview and open it again.",
       std::nullopt},
      {{{"html", "<p/>"}, {"paper", "A4"}},
       "The document was not printed: no printer answers",
       "no printer answers"},
  };
  for (const auto& c : cases) {
    PrintingSandbox sandbox;
    sandbox.printerError = c.printerError;
    const CommandResult result = dispatchCommand(sandbox.context, "print_document", c.arguments);
    EXPECT_EQ(result.error, c.error) << c.arguments.dump();
    EXPECT_TRUE(sandbox.printed.empty());
  }
  testing::Sandbox windowless;  // no printer at all
  EXPECT_TRUE(
      dispatchCommand(windowless.context, "print_document", {{"html", "<p/>"}, {"paper", "A4"}})
          .error);
}

TEST(PageLayout, ARollIsCutToTheDocumentAsItPrints) {
  const auto roll = std::get<PageLayout>(pageLayoutFor("thermal"));
  const double printable = printableWidthMm(roll);
  // A document as wide as the roll prints keeps its length, margins added; a narrower one is
  // scaled up to the roll's width and grows longer by as much; a short one still tears off.
  const double full = rollLengthMm(roll, printable, 250);
  EXPECT_GE(full, 250 + 2 * roll.marginMm);
  EXPECT_LT(full, 250 + 2 * roll.marginMm + 10);
  EXPECT_NEAR(rollLengthMm(roll, printable / 1.2, 250) - full, 250 * 0.2, 0.01);
  EXPECT_GE(rollLengthMm(roll, printable, 5), 50);
}

}  // namespace
}  // namespace corvane
