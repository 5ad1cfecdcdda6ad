// The file structure of a PDF document: header, numbered objects, cross-reference table and
// trailer. Objects, in order:
//   1 catalog, 2 page tree, 3 Helvetica, 4 Helvetica-Bold, 5 document information,
//   then for each page its page object and its content stream, then for each embedded face
//   its Type0 font, CID font, descriptor, font programme and ToUnicode map.

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "files/pdf_document.h"
#include "files/pdf_syntax.h"

namespace tallyhall {
namespace {

// These numbers are written into references before the objects exist, so they must agree with the
// numbers pdfBytes passes to add.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kFirstFont = 3;
constexpr int kInfo = 5;
constexpr int kFirstPage = 6;

// Pages and contents alternate: page 0 takes objects 6 and 7, page 1 takes 8 and 9.
int pageObject(std::size_t page) {
  return kFirstPage + 2 * static_cast<int>(page);
}
int contentObject(std::size_t page) {
  return pageObject(page) + 1;
}

std::string reference(int object) {
  return std::to_string(object) + " 0 R";
}

// Builds the file in one string and notes where each object starts. Objects may be added in any
// order, but each number from 1 to the highest has to be added once, because the cross-reference
// table lists them all without gaps. Call finish last and once, since it moves the string out.
class ObjectWriter {
 public:
  ObjectWriter() {
    // The comment of high bytes tells transfer programs the file is binary.
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  }

  void add(int number, std::string_view body) {
    if (offsets_.size() < static_cast<std::size_t>(number)) offsets_.resize(number);
    // Taken before the object's heading is appended, because the table must point at the first
    // digit of "N 0 obj". Anything later put in front of the text would shift all offsets.
    offsets_[number - 1] = out_.size();
    out_ += std::to_string(number) + " 0 obj\n";
    out_ += body;
    out_ += "\nendobj\n";
  }

  std::string finish() {
    const std::size_t xref = out_.size();
    // The count is one more than the objects added, for entry 0, the head of the list of free
    // objects.
    out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n";
    out_ += "0000000000 65535 f\r\n";
    // Readers find an entry by multiplying its number by 20, so its length is fixed: ten digits, a
    // blank, five digits, a blank, a letter and CR LF make 20 bytes, and the terminating null
    // makes 21.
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

// Has to equal the number of objects addEmbeddedFace adds, or the next face would overwrite
// offsets or leave a gap.
constexpr int kObjectsPerFace = 5;

// Six capital letters that tell this cut of a face from others (a subset's name prefix).
std::string subsetTag(int face, const std::map<std::uint32_t, std::string>& glyphs) {
  // The map hands out glyph numbers in ascending order, so the same face with the same glyphs gets
  // the same tag whatever order the text used them in.
  std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(face);
  for (const auto& entry : glyphs) hash = (hash ^ entry.first) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    // Takes base-26 digits from the lowest up: a hash of 27 would give "BBAAAA".
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

std::string utf16Hex(std::string_view utf8) {
  std::string hex = pdfTextString(utf8);  // "<FEFF....>"
  // Drops the first five characters, "<FEFF", because the map's entries take plain UTF-16 without
  // a byte order mark: "<FEFF0041>" becomes "<0041>".
  return "<" + hex.substr(5);
}

std::string toUnicodeMap(const std::map<std::uint32_t, std::string>& glyphs) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // Glyphs without text are removed before the blocks are cut, since each block states its number
  // of entries up front.
  std::vector<std::pair<std::uint32_t, std::string>> mapped;
  for (const auto& [glyph, text] : glyphs) {
    if (!text.empty()) mapped.emplace_back(glyph, text);
  }
  // A bfchar block holds at most 100 entries.
  for (std::size_t i = 0; i < mapped.size(); i += 100) {
    const std::size_t end = std::min(mapped.size(), i + 100);
    // 250 entries give blocks of 100, 100 and 50.
    map += std::to_string(end - i) + " beginbfchar\n";
    for (std::size_t j = i; j < end; ++j) {
      char code[8];
      // The mask keeps the code to four hex digits, matching the two-byte code range declared
      // above; with brackets and null it fills seven of the eight bytes.
      std::snprintf(code, sizeof code, "<%04X>", mapped[j].first & 0xFFFF);
      map += std::string(code) + " " + utf16Hex(mapped[j].second) + "\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
  return map;
}

// The length covers the bytes alone, without the line break before "endstream". Further dictionary
// entries are appended directly, so they must begin with a blank.
std::string stream(std::string_view dictionaryEntries, std::string_view bytes) {
  return "<< /Length " + std::to_string(bytes.size()) + std::string(dictionaryEntries) +
         " >>\nstream\n" + std::string(bytes) + "\nendstream";
}

// The five objects of one embedded face, from `first` on. A face the typesetter cannot cut
// is named without its programme, so a reader substitutes a font rather than failing.
void addEmbeddedFace(ObjectWriter& writer, int first, const PdfDocument& document, int face,
                     const std::map<std::uint32_t, std::string>& glyphs) {
  std::vector<std::uint32_t> used;
  for (const auto& entry : glyphs) used.push_back(entry.first);
  // Needs a typesetter in the document whenever glyphTexts has an entry.
  const std::optional<FaceProgram> program = document.typesetter->subset(face, used);
  // One name serves the Type0 font, the CID font and the descriptor, which have to agree on it.
  const std::string name =
      subsetTag(face, glyphs) + "+" + (program ? program->postScriptName : "NotoSans");

  // Identity-H together with the identity CIDToGIDMap below makes the two-byte codes in the page
  // content the glyph numbers themselves, so the widths and the ToUnicode map are keyed by glyph
  // number as well.
  writer.add(first, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                        " /Encoding /Identity-H /DescendantFonts [" + reference(first + 1) +
                        "] /ToUnicode " + reference(first + 4) + " >>");
  std::string widths;
  for (const std::uint32_t glyph : used) {
    // Each glyph is written as its number followed by an array of one width, so the numbers need
    // not be consecutive.
    widths +=
        std::to_string(glyph) + " [" + pdfNumber(document.typesetter->advance(face, glyph)) + "] ";
  }
  writer.add(first + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity)"
                            " /Supplement 0 >> /FontDescriptor " +
                            reference(first + 2) + " /CIDToGIDMap /Identity /W [" + widths +
                            "] >>");
  std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32";
  if (program) {
    descriptor += " /FontBBox [" + pdfNumber(program->bbox[0]) + " " + pdfNumber(program->bbox[1]) +
                  " " + pdfNumber(program->bbox[2]) + " " + pdfNumber(program->bbox[3]) +
                  "] /Ascent " + pdfNumber(program->ascent) + " /Descent " +
                  pdfNumber(program->descent) + " /CapHeight " + pdfNumber(program->capHeight) +
                  " /FontFile2 " + reference(first + 3);
  } else {
    // Without a programme there is no FontFile2 entry, and fixed measures take the place of the
    // face's own.
    descriptor += " /FontBBox [0 -300 1000 1000] /Ascent 1000 /Descent -300 /CapHeight 700";
  }
  writer.add(first + 2, descriptor + " /ItalicAngle 0 /StemV 80 >>");
  const std::string_view bytes = program ? std::string_view(program->trueType) : "";
  // Added even when there is no programme, as an empty stream, so that object number is not
  // missing from the table. Length1 is the unpacked size, equal to Length here because no filter
  // is applied.
  writer.add(first + 3, stream(" /Length1 " + std::to_string(bytes.size()), bytes));
  writer.add(first + 4, stream("", toUnicodeMap(glyphs)));
}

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

  // The number after the last content stream: three pages take objects 6 to 11, so faces begin at
  // 12.
  const int firstFaceObject = pageObject(pages.size());
  std::string fonts = "/F1 " + reference(kFirstFont) + " /F2 " + reference(kFirstFont + 1);
  int faceObject = firstFaceObject;
  // Hands out face references before the faces are written. The loop at the end walks the same map
  // with the same step, which is what makes the numbers match. Page contents have to select a face
  // by this same /T name.
  for (const auto& entry : document.glyphTexts) {
    fonts += " /T" + std::to_string(entry.first) + " " + reference(faceObject);
    faceObject += kObjectsPerFace;
  }
  const std::string resources = "<< /Font << " + fonts + " >> >>";
  // Converts millimetres to points: a width of 210 mm comes to about 595.28.
  const std::string mediaBox =
      "[0 0 " + pdfNumber(kA4WidthMm * 72 / 25.4) + " " + pdfNumber(kA4HeightMm * 72 / 25.4) + "]";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    writer.add(pageObject(i), "<< /Type /Page /Parent " + reference(kPageTree) + " /MediaBox " +
                                  mediaBox + " /Resources " + resources + " /Contents " +
                                  reference(contentObject(i)) + " >>");
    writer.add(contentObject(i), stream("", pages[i]));
  }
  faceObject = firstFaceObject;
  for (const auto& [face, glyphs] : document.glyphTexts) {
    addEmbeddedFace(writer, faceObject, document, face, glyphs);
    faceObject += kObjectsPerFace;
  }
  return writer.finish();
}

}  // namespace tallyhall
