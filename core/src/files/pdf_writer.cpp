// The file structure of a PDF document: header, numbered objects, cross-reference table and
// trailer. Objects, in order:
//   1 catalog, 2 page tree, 3 Helvetica, 4 Helvetica-Bold, 5 document information,
//   then for each page its page object and its content stream.

#include <cstdio>

#include "files/pdf_document.h"
#include "files/pdf_syntax.h"

namespace tallyhall {
namespace {

constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kFirstFont = 3;
constexpr int kInfo = 5;
constexpr int kFirstPage = 6;

int pageObject(std::size_t page) {
  return kFirstPage + 2 * static_cast<int>(page);
}
int contentObject(std::size_t page) {
  return pageObject(page) + 1;
}

std::string reference(int object) {
  return std::to_string(object) + " 0 R";
}

class ObjectWriter {
 public:
  ObjectWriter() {
    // The comment of high bytes tells transfer programs the file is binary.
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  }

  void add(int number, std::string_view body) {
    if (offsets_.size() < static_cast<std::size_t>(number)) offsets_.resize(number);
    offsets_[number - 1] = out_.size();
    out_ += std::to_string(number) + " 0 obj\n";
    out_ += body;
    out_ += "\nendobj\n";
  }

  std::string finish() {
    const std::size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n";
    out_ += "0000000000 65535 f\r\n";
    char entry[21];
    for (const std::size_t offset : offsets_) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
      out_ += entry;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
            reference(kCatalog) + " /Info " + reference(kInfo) + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  std::string out_;
  std::vector<std::size_t> offsets_;
};

std::string fontObject(PdfFont font) {
  return "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(baseFontName(font)) +
         " /Encoding /WinAnsiEncoding >>";
}

}  // namespace

std::string pdfBytes(const PdfDocument& document) {
  // A document always has at least one page; an empty page list still gives a valid file.
  const std::vector<std::string> noPages(1);
  const std::vector<std::string>& pages = document.pages.empty() ? noPages : document.pages;

  ObjectWriter writer;
  std::string catalog = "<< /Type /Catalog /Pages " + reference(kPageTree) +
                        " /ViewerPreferences << /DisplayDocTitle true >>";
  if (document.printOnOpen) catalog += " /OpenAction << /S /JavaScript /JS (print({});) >>";
  catalog += " >>";
  writer.add(kCatalog, catalog);

  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) kids += ' ';
    kids += reference(pageObject(i));
  }
  writer.add(kPageTree,
             "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  writer.add(kFirstFont, fontObject(PdfFont::Helvetica));
  writer.add(kFirstFont + 1, fontObject(PdfFont::HelveticaBold));
  writer.add(kInfo, "<< /Title " + pdfTextString(document.title) + " /Producer (Tallyhall) >>");

  const std::string resources =
      "<< /Font << /F1 " + reference(kFirstFont) + " /F2 " + reference(kFirstFont + 1) + " >> >>";
  const std::string mediaBox =
      "[0 0 " + pdfNumber(kA4WidthMm * 72 / 25.4) + " " + pdfNumber(kA4HeightMm * 72 / 25.4) + "]";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    writer.add(pageObject(i), "<< /Type /Page /Parent " + reference(kPageTree) + " /MediaBox " +
                                  mediaBox + " /Resources " + resources + " /Contents " +
                                  reference(contentObject(i)) + " >>");
    writer.add(contentObject(i), "<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" +
                                     pages[i] + "\nendstream");
  }
  return writer.finish();
}

}  // namespace tallyhall
