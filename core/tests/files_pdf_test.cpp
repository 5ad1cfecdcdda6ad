/*
 * Checks the PDF writer at two levels. The text, width, wrapping and syntax helpers are compared
 * with exact values in memory, while whole documents go through pdfBytes to a scratch file and are
 * read back by qpdf, pdfinfo and pdftotext. Drawing is done in millimetres and the readers answer
 * in points, so the position checks convert between the two. The date stamp test at the end stands
 * apart and needs neither a document nor a tool.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "files/pdf_document.h"
#include "files/pdf_syntax.h"
#include "files/pdf_text.h"
#include "files/today_stamp.h"
#include "files_test_support.h"
#include "native_ports.h"

namespace tallyhall {
namespace {

using testing::runCommand;
using testing::writeScratchFile;

// A point is 1/72 inch and an inch is 25.4 mm, so x = 196 mm is read back as about 555.59 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// One question mark stands for each UTF-16 unit, not each visible sign: the Hindi greeting has six
// code points and gives six, and the emoji is one code point but two units and gives two. Currency
// signs become letters even where the font has the sign, as with the euro.
TEST(PdfSafeText, MapsCurrencySignsAndReplacesWhatTheFontsCannotShow) {
  const std::pair<std::string, std::string> cases[] = {
      {"₹1,200", "Rs.1,200"},
      {"Café", "Café"},
      {"नमस्ते", "??????"},
      {"€5 £6 ¥7 ₩8", "EUR5 GBP6 JPY7 KRW8"},
      {"Ünïcødé ÿ ©", "Ünïcødé ÿ ©"},
      {"Tea — 2 · hot", "Tea ? 2 · hot"},
      {"😀", "??"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(pdfSafeText(text), expected) << text;
}

TEST(PdfText, MeasuresWithTheFontWidths) {
  // Helvetica: "W" 944, "i" 222; Helvetica-Bold: "W" 944, "i" 278. 1000 units at 72 pt = 1 inch.
  EXPECT_NEAR(textWidthMm("Wi", 72, PdfFont::Helvetica), 1.166 * 25.4, 1e-9);
  EXPECT_NEAR(textWidthMm("Wi", 72, PdfFont::HelveticaBold), 1.222 * 25.4, 1e-9);
  // "é" is two bytes in UTF-8, so equal widths show that measuring goes by character and not by
  // byte.
  EXPECT_NEAR(textWidthMm("é", 10, PdfFont::Helvetica), textWidthMm("e", 10, PdfFont::Helvetica),
              1e-9);
}

TEST(PdfText, WrapsAtWordsThenInsideLongWordsAndAtLineBreaks) {
  const double size = 10;
  // The width is exactly that of "alpha beta", so this line just fits and the one extra letter in
  // "betas" forces a break. Empty text still gives one empty line, not an empty list.
  const double width = textWidthMm("alpha beta", size, PdfFont::Helvetica);
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"alpha beta alpha beta", {"alpha beta", "alpha beta"}},
      {"alpha betas", {"alpha", "betas"}},
      {"alpha   beta", {"alpha beta"}},
      {"alpha\nbeta", {"alpha", "beta"}},
      {"alpha\r\n\r\nbeta", {"alpha", "", "beta"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    const auto lines = wrapText(c.text, width, size, PdfFont::Helvetica);
    EXPECT_EQ(lines, c.lines) << c.text;
    for (const std::string& line : lines) {
      // A line may be exactly as wide as the limit, so the tiny allowance absorbs floating-point
      // rounding.
      EXPECT_LE(textWidthMm(line, size, PdfFont::Helvetica), width + 1e-9) << line;
    }
  }
  // A word wider than a line is split between characters, each line filled as far as it goes.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  const auto pieces = wrapText(alphabet, width, size, PdfFont::Helvetica);
  // With a single piece the fill check in the loop would never run, so the test stops here if
  // nothing was split.
  ASSERT_GE(pieces.size(), 2u);
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    joined += pieces[i];
    EXPECT_LE(textWidthMm(pieces[i], size, PdfFont::Helvetica), width + 1e-9);
    if (i + 1 < pieces.size()) {
      // Adding the next piece's first character must overflow the line, which proves that no break
      // came too early. Taking one byte with front() is enough because the alphabet is ASCII.
      EXPECT_GT(textWidthMm(pieces[i] + pieces[i + 1].front(), size, PdfFont::Helvetica), width);
    }
  }
  // Splitting a word may neither lose a character nor add one, such as a hyphen.
  EXPECT_EQ(joined, alphabet);
  // A width narrower than any character still ends, one character per line.
  EXPECT_EQ(wrapText("abc", 0.01, size, PdfFont::Helvetica),
            (std::vector<std::string>{"a", "b", "c"}));
}

// Numbers are rounded to three decimals and lose trailing zeros. -0.0001 rounds to zero and must
// drop its sign too, and 1e21 is written out in full because PDF has no exponent notation.
TEST(PdfSyntax, NumbersAndStringsStayPlainPdf) {
  const std::pair<double, std::string> numbers[] = {{0, "0"},
                                                    {-0.0001, "0"},
                                                    {595.2755905, "595.276"},
                                                    {12.5, "12.5"},
                                                    {1e21, "1000000000000000000000"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(pdfNumber(value), text);
  // Brackets and backslashes are escaped, and bytes outside printable ASCII become three octal
  // digits: E9 is 351 and a newline is 012.
  EXPECT_EQ(pdfLiteralString("a(b)c\\d\xE9\n"), "(a\\(b\\)c\\\\d\\351\\012)");
  // FEFF is the byte order mark, followed by big-endian UTF-16: 0041 for A and 20B9 for the rupee
  // sign.
  EXPECT_EQ(pdfTextString("A₹"), "<FEFF004120B9>");
}

// Edges are in points with y growing downwards from the top of the page, as pdftotext reports
// them.
struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// Every word pdftotext finds, with its box in points, page by page.
std::vector<std::vector<Word>> wordsOf(const std::string& path) {
  const auto result = runCommand("pdftotext -bbox " + path + " -");
  // The ASSERT macros need a void function, so a failure is only recorded here; the caller's check
  // on the number of pages then stops the test.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<std::vector<Word>> pages;
  std::istringstream lines(result.output);
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    // Each page element opens a list, even if no word follows, so that list indexes match page
    // numbers.
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    // The check for an open page keeps back() from being called on an empty vector.
    if (std::regex_search(line, m, word) && !pages.empty()) {
      pages.back().push_back(
          {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5].str()});
    }
  }
  return pages;
}

// A register as the reports draw it: title, header band, rows with right-aligned amounts,
// wrapped narrations, a page break whenever the next row would pass y 270.
PdfDocument registerDocument(int rowCount) {
  PdfDocument document = newPdfDocument("Vouchers Register ₹");
  drawText(document, "Vouchers Register", 105, 18, {18, PdfFont::HelveticaBold, grey(30)},
           TextAlign::Center);
  fillRect(document, 14, 26, 182, 8, grey(235));
  drawText(document, "Voucher", 14, 31, {9, PdfFont::HelveticaBold, grey(50)});
  drawText(document, "Amount", 196, 31, {9, PdfFont::HelveticaBold, grey(50)}, TextAlign::Right);
  drawLine(document, 14, 35, 196, 35, 0.3, {200, 0, 70});
  double y = 40;
  for (int i = 1; i <= rowCount; ++i) {
    // The break is tested once per voucher, before its row: a row at exactly 270 is still drawn,
    // and its narration starts at 275 on the same page.
    if (y > 270) {
      addPage(document);
      y = 20;
    }
    // The band goes in before the row's text because PDF paints later marks over earlier ones.
    fillRect(document, 14, y - 3.5, 182, 6.5, grey(248));
    const TextStyle row{8.5, PdfFont::Helvetica, grey(60)};
    drawText(document, "SV-" + std::to_string(i), 14, y, row);
    drawText(document, "Rs." + std::to_string(i * 1111) + ".50", 196, y, row, TextAlign::Right);
    y += 5;
    const std::size_t lines =
        drawWrappedText(document,
                        "Narration " + std::to_string(i) +
                            " sold tea and snacks to the morning crowd of the "
                            "venue with a discount for regulars",
                        22, y, 60, 4, {7.5, PdfFont::Helvetica, {70, 70, 200}});
    // The next row depends on how many lines the narration took: with two lines, y moves on by 5 +
    // 8 + 1 = 14 mm in total.
    y += 4.0 * static_cast<double>(lines) + 1;
  }
  return document;
}

TEST(Pdf, MultiPageRegisterPassesQpdfAndReadsBackInOrderAndAligned) {
  const PdfDocument document = registerDocument(40);
  // Three pages give the checks below a first, a middle and a last page.
  ASSERT_GE(document.pages.size(), 3u);
  const std::string path = writeScratchFile("register.pdf", pdfBytes(document));

  const auto check = runCommand("qpdf --check " + path);
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos)
      << check.output;

  const auto info = runCommand("pdfinfo " + path);
  EXPECT_TRUE(std::regex_search(info.output, std::regex("Title: +Vouchers Register ₹\n")))
      << info.output;
  EXPECT_TRUE(std::regex_search(
      info.output, std::regex("Pages: +" + std::to_string(document.pages.size()) + "\n")));
  EXPECT_NE(info.output.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;

  // Reading order: every voucher's row, then its narration's lines, in sequence.
  const auto text = runCommand("pdftotext -layout " + path + " -");
  ASSERT_EQ(text.exitCode, 0);
  // Each search starts where the previous match ended, so a piece drawn out of order is not found.
  // Since "regulars" ends every narration, the whole narration must come before the next voucher.
  std::size_t at = text.output.find("Vouchers Register");
  ASSERT_NE(at, std::string::npos);
  for (int i = 1; i <= 40; ++i) {
    const std::string number = std::to_string(i);
    for (const std::string& piece : {"SV-" + number, "Rs." + std::to_string(i * 1111) + ".50",
                                     "Narration " + number, std::string("regulars")}) {
      const std::size_t next = text.output.find(piece, at);
      ASSERT_NE(next, std::string::npos) << piece << " after offset " << at;
      at = next + piece.size();
    }
  }

  // None of these words occurs in the title, the header or the rows, so each one found must lie in
  // the narration column.
  const std::set<std::string> narrationWords = {"sold",  "tea",   "snacks",   "morning",
                                                "crowd", "venue", "discount", "regulars"};
  const auto pages = wordsOf(path);
  ASSERT_EQ(pages.size(), document.pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Word& word : pages[p]) {
      if (word.text.rfind("Rs.", 0) == 0 || word.text == "Amount") {
        EXPECT_NEAR(word.xMax, 196 * kPointsPerMm, 0.05) << word.text;
      }
      if (word.text == "SV-1" || word.text == "Voucher") {
        EXPECT_NEAR(word.xMin, 14 * kPointsPerMm, 0.05) << word.text;
      }
      // Narration lines start at 22 mm and stay within their 60 mm.
      if (narrationWords.count(word.text) > 0) {
        EXPECT_GE(word.xMin, 22 * kPointsPerMm - 0.05) << word.text;
        EXPECT_LE(word.xMax, 82 * kPointsPerMm + 0.05) << word.text;
      }
      EXPECT_LT(word.yMax, 297 * kPointsPerMm) << word.text;
    }
  }
  // The centred title sits on the page's middle.
  const Word& vouchers = pages[0][0];
  const Word& registerWord = pages[0][1];
  EXPECT_EQ(vouchers.text, "Vouchers");
  // The title is read as two words, so its span runs from the left edge of the first to the right
  // edge of the second. The middle must be 105 mm, half of A4's 210 mm.
  EXPECT_NEAR((vouchers.xMin + registerWord.xMax) / 2, 105 * kPointsPerMm, 0.05);
}

TEST(Pdf, PrintsLatin1AndWinAnsiCharactersAsThemselves) {
  PdfDocument document = newPdfDocument("Characters");
  // This string is drawn without pdfSafeText, which would turn the dash into a question mark and
  // the euro sign into letters.
  drawText(document, "Café Ünïcødé ½ © — “quoted” €5 • …", 14, 20, {});
  drawText(document, pdfSafeText("₹1,200 नमस्ते"), 14, 30, {});
  document.printOnOpen = true;
  const std::string bytes = pdfBytes(document);
  EXPECT_NE(bytes.find("/OpenAction"), std::string::npos);
  const std::string path = writeScratchFile("characters.pdf", bytes);
  EXPECT_EQ(runCommand("qpdf --check " + path).exitCode, 0);
  const auto text = runCommand("pdftotext -layout " + path + " -");
  EXPECT_NE(text.output.find("Café Ünïcødé ½ © — “quoted” €5 • …"), std::string::npos)
      << text.output;
  EXPECT_NE(text.output.find("Rs.1,200 ??????"), std::string::npos) << text.output;
}

// The offset is added to UTC before the day is taken: 18:30 UTC plus 330 minutes is midnight on 1
// April, and one millisecond less is still 31 March. Time 0 with offset -60 falls before the
// epoch, where rounding towards zero would wrongly give 1 January 1970.
TEST(TodayStamp, IsTheLocalCalendarDate) {
  struct Case {
    double nowMs;
    int offsetMinutes;
    std::string expected;
  };
  const Case cases[] = {
      {1743445800000.0, 330, "2025-04-01"},  // 2025-03-31T18:30:00Z is midnight in India
      {1743445799999.0, 330, "2025-03-31"}, {1743445800000.0, -300, "2025-03-31"},
      {951782400000.0, 0, "2000-02-29"},    {0, -60, "1969-12-31"},
  };
  for (const Case& c : cases) {
    const NativeClock clock(c.nowMs, c.offsetMinutes);
    EXPECT_EQ(todayStamp(clock), c.expected) << c.nowMs;
  }
}

}  // namespace
}  // namespace tallyhall
