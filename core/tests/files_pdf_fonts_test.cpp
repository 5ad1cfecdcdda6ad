// Documents set in the Noto faces: the text a shop writes in any of its scripts comes back
// from the readers as written, in embedded subsets.

#include <gtest/gtest.h>

#include <regex>

#include "encoding/code_points.h"
#include "files/pdf_document.h"
#include "files/pdf_text.h"
#include "files_test_support.h"
#include "noto_typesetter.h"

namespace tallyhall {
namespace {

using testing::runCommand;
using testing::writeScratchFile;

// Texts as shops write them: conjuncts and reordered vowel signs, other Indic scripts, the
// rupee sign, dashes and quotes beside Latin.
const std::string kTexts[] = {
    "राम कुमार — ₹12,34,56,789.00",
    "श्री क्षत्रिय किराना स्टोर",
    "கார்த்திக் ஸ்டோர்ஸ்",
    "প্রিয়া বস্ত্রালয়",
    "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ",
    "Café “Noor” – 5 × ₹40",
};

std::string setDocument(NotoTypesetter& typesetter, const std::string& name) {
  PdfDocument document = newPdfDocument("Day Book — राम", {&typesetter, std::nullopt});
  double y = 20;
  for (const std::string& text : kTexts) {
    drawText(document, text, 14, y, {11});
    drawText(document, text, 196, y + 6, {9, PdfFont::HelveticaBold}, TextAlign::Right);
    y += 14;
  }
  return writeScratchFile(name, pdfBytes(document));
}

TEST(PdfFonts, EveryScriptReadsBackAsWrittenFromEmbeddedSubsets) {
  NotoTypesetter typesetter;
  ASSERT_TRUE(typesetter.available());
  const std::string path = setDocument(typesetter, "scripts.pdf");

  const auto check = runCommand("qpdf --check " + path);
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos)
      << check.output;

  const auto text = runCommand("pdftotext -layout " + path + " -");
  ASSERT_EQ(text.exitCode, 0) << text.output;
  for (const std::string& written : kTexts) {
    EXPECT_NE(text.output.find(written), std::string::npos) << written << "\n" << text.output;
  }

  // Each face that a text used is embedded as a subset (a tagged name, "emb" and "sub" yes),
  // as a CID TrueType font with its ToUnicode map.
  const auto fonts = runCommand("pdffonts " + path);
  ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
  for (const char* face : {"NotoSans-Regular", "NotoSans-Bold", "NotoSansDevanagari-Regular",
                           "NotoSansDevanagari-Bold", "NotoSansTamil-Regular",
                           "NotoSansBengali-Regular", "NotoSansGurmukhi-Regular"}) {
    const std::regex line("[A-Z]{6}\\+" + std::string(face) +
                          " +CID TrueType +Identity-H +yes +yes +yes");
    EXPECT_TRUE(std::regex_search(fonts.output, line)) << face << "\n" << fonts.output;
  }
}

TEST(PdfFonts, AlignsByTheShapedWidth) {
  NotoTypesetter typesetter;
  const std::string path = setDocument(typesetter, "aligned.pdf");
  const auto boxes = runCommand("pdftotext -bbox " + path + " -");
  // The right-aligned copies end at 196 mm, whatever the script.
  const std::regex word(R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)")re");
  const double right = 196 * 72 / 25.4;
  int atRight = 0;
  for (auto it = std::sregex_iterator(boxes.output.begin(), boxes.output.end(), word);
       it != std::sregex_iterator(); ++it) {
    const double xMax = std::stod((*it)[1]);
    EXPECT_LE(xMax, right + 0.5);
    if (std::abs(xMax - right) < 0.5) ++atRight;
  }
  EXPECT_EQ(atRight, static_cast<int>(std::size(kTexts)));
}

TEST(PdfFonts, WrapsBetweenSyllablesNeverInsideOne) {
  NotoTypesetter typesetter;
  // Narrower than any syllable: one syllable a line, each starting on a letter (no vowel
  // sign or half form torn from its consonant).
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"क्षत्रिय", {"क्ष", "त्रि", "य"}},
      {"किराना", {"कि", "रा", "ना"}},
      {"ਸਿੰਘ", {"ਸਿੰ", "ਘ"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapText(c.text, 0.5, 10, PdfFont::Helvetica, &typesetter), c.lines) << c.text;
  }
  // Words still wrap at blanks by their shaped widths.
  const std::string name = "राम कुमार";
  const double width = textWidthMm(name, 10, PdfFont::Helvetica, &typesetter);
  EXPECT_GT(width, 0);
  EXPECT_EQ(wrapText(name + " " + name, width + 0.1, 10, PdfFont::Helvetica, &typesetter),
            (std::vector<std::string>{name, name}));
}

}  // namespace
}  // namespace tallyhall
