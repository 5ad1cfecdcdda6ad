/*
 * Turns JSON arguments into typed cells, sheets and drawings and hands them to the CSV, workbook
 * and PDF builders, whose files go back through fileResult. For a PDF, documentFromJson creates
 * the document first and then carries out the drawing commands on it in array order. The
 * operations that wrap, fit and measure text take the typesetter from the ports, as a drawing
 * without a letterhead does. A value that cannot be read throws ArgumentError, so a call gives a
 * whole file or none.
 */
#include <cmath>

#include "api/arguments.h"
#include "api/pdf_setting.h"
#include "api/registry.h"
#include "api/results.h"
#include "files/csv.h"
#include "files/file_names.h"
#include "files/pdf_document.h"
#include "files/pdf_text.h"
#include "files/today_stamp.h"
#include "files/xlsx.h"

namespace tallyhall {
namespace {

// Null becomes std::monostate, the empty kind of cell. Every number is read as a double, so 3 and
// 3.0 give the same cell, and a whole number beyond 2^53 may lose its last digits. Nested arrays
// and objects are refused.
Cell cellFromJson(const Json& value) {
  if (value.is_null()) return std::monostate{};
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>();
  throw ArgumentError("a cell must be a string, a number, a boolean or null");
}

// Rows are read one by one and may differ in length; an empty array stays as an empty row, so the
// rows below it keep their places. The first bad cell ends the whole reading.
std::vector<Row> rowsFromJson(const Json& rows) {
  std::vector<Row> out;
  out.reserve(rows.size());
  for (const Json& row : rows) {
    if (!row.is_array()) throw ArgumentError("every row must be an array of cells");
    Row cells;
    cells.reserve(row.size());
    for (const Json& cell : row) cells.push_back(cellFromJson(cell));
    out.push_back(std::move(cells));
  }
  return out;
}

// The declared parameter says only that `sheets` is an array, so the shape of each sheet is
// checked here, down to its cells.
std::vector<Sheet> sheetsFromJson(const Json& sheets) {
  std::vector<Sheet> out;
  for (const Json& sheet : sheets) {
    if (!sheet.is_object()) throw ArgumentError("every sheet must be an object {name, rows}");
    out.push_back({requireString(sheet, "name"), rowsFromJson(requireArray(sheet, "rows"))});
  }
  return out;
}

double positiveNumber(const Json& object, std::string_view name) {
  const double value = requireNumber(object, name);
  // Written as !(value > 0) because any comparison with NaN is false: NaN is refused here together
  // with zero and the negatives, which value <= 0 would not do. Infinity passes the first test and
  // is stopped by the second.
  if (!(value > 0) || !std::isfinite(value)) {
    throw ArgumentError("argument '" + std::string(name) + "' must be a positive number");
  }
  return value;
}

double colorComponent(const Json& value) {
  if (!value.is_number()) throw ArgumentError("a color is a grey level or [red, green, blue]");
  return value.get<double>();
}

// A grey level (0 black to 255 white) or [red, green, blue], each 0 to 255.
PdfColor colorFromJson(const Json& command, std::string_view name) {
  const Json* member = optionalMember(command, name);
  // An absent or null color draws in black.
  if (member == nullptr) return grey(0);
  if (member->is_array() && member->size() == 3) {
    return {colorComponent((*member)[0]), colorComponent((*member)[1]),
            colorComponent((*member)[2])};
  }
  // An array that does not have exactly three entries also ends up here, and colorComponent
  // refuses it because an array is not a number.
  return grey(colorComponent(*member));
}

TextAlign alignFromJson(const Json& command) {
  const Json* member = optionalMember(command, "align");
  if (member == nullptr) return TextAlign::Left;
  // Absent and null were answered above, so this throws only when align is present but is not
  // text.
  const std::string align = requireString(command, "align");
  if (align == "left") return TextAlign::Left;
  if (align == "center") return TextAlign::Center;
  if (align == "right") return TextAlign::Right;
  throw ArgumentError("argument 'align' must be \"left\", \"center\" or \"right\"");
}

bool isBold(const Json& object) {
  return optionalBool(object, "bold");
}

TextStyle textStyleFromJson(const Json& command) {
  // With all three members left out, text is 10 pt, regular and black.
  return {optionalNumber(command, "size", 10),
          isBold(command) ? PdfFont::HelveticaBold : PdfFont::Helvetica,
          colorFromJson(command, "color")};
}

// `drop` moves the command down the page (room for a letterhead).
void drawCommand(PdfDocument& document, const Json& command, double drop) {
  if (!command.is_object()) throw ArgumentError("every drawing command must be an object");
  const std::string op = requireString(command, "op");
  if (op == "text") {
    const TextStyle style = textStyleFromJson(command);
    // The negated test also refuses NaN. A command without a size passes, since the style then
    // holds the default of 10.
    if (!(style.sizePt > 0)) throw ArgumentError("argument 'size' must be a positive number");
    const std::string text = requireString(command, "text");
    const double x = requireNumber(command, "x");
    const double y = requireNumber(command, "y") + drop;
    // The presence of maxWidth chooses wrapping; a null maxWidth counts as absent and draws the
    // text unwrapped.
    if (optionalMember(command, "maxWidth") != nullptr) {
      // The default line height is 1.15 times the type size, turned from points into millimetres
      // (72 points are 25.4 mm). Size 10 gives 10 * 1.15 * 25.4 / 72, about 4.06 mm.
      drawWrappedText(document, text, x, y, positiveNumber(command, "maxWidth"),
                      optionalNumber(command, "lineHeight", style.sizePt * 1.15 * 25.4 / 72), style,
                      alignFromJson(command));
    } else {
      drawText(document, text, x, y, style, alignFromJson(command));
    }
  } else if (op == "rect") {
    // Only the position takes the drop; width and height stay as given.
    fillRect(document, requireNumber(command, "x"), requireNumber(command, "y") + drop,
             requireNumber(command, "width"), requireNumber(command, "height"),
             colorFromJson(command, "color"));
  } else if (op == "line") {
    // Both ends take the same drop, so the line keeps its length and slope.
    drawLine(document, requireNumber(command, "x1"), requireNumber(command, "y1") + drop,
             requireNumber(command, "x2"), requireNumber(command, "y2") + drop,
             optionalNumber(command, "lineWidth", 0.2), colorFromJson(command, "color"));
  } else if (op == "page") {
    addPage(document);
  } else {
    // An unknown command fails the whole drawing and is not skipped, so a misspelt op cannot leave
    // a file with something missing.
    throw ArgumentError("unknown drawing command '" + op + "'");
  }
}

// {title, printOnOpen?, letterhead?: {period}, commands: [{op: "text" | "rect" | "line" |
// "page", ...}]}. A drawing with a letterhead lays its pages out `kLetterheadDropMm` lower.
PdfDocument documentFromJson(const Json& drawing, Ports& ports) {
  // Without a letterhead the shop's setting is never asked for, and the document gets the ports'
  // typesetter alone. With one, shopPdfSetting replaces this value as a whole, typesetter
  // included.
  PdfSetting setting{ports.typesetter, std::nullopt};
  std::string period;
  if (const Json* letterhead = optionalMember(drawing, "letterhead")) {
    if (!letterhead->is_object()) throw ArgumentError("argument 'letterhead' must be an object");
    setting = shopPdfSetting(ports);
    period = optionalString(*letterhead, "period");
  }
  PdfDocument document = newPdfDocument(optionalString(drawing, "title"), setting, period);
  document.printOnOpen = optionalBool(drawing, "printOnOpen");
  // The drop depends on the letterhead the document really has, not on the one asked for: if
  // newPdfDocument leaves it empty, every command keeps its own y.
  const double drop = document.letterhead ? kLetterheadDropMm : 0;
  for (const Json& command : requireArray(drawing, "commands")) {
    drawCommand(document, command, drop);
  }
  return document;
}

}  // namespace

std::vector<Operation> filesOperations() {
  return {
      {"buildCsv",
       {"fileName: string", "rows: array"},
       "GeneratedFile",
       [](const Json& a, Ports&) {
         return fileResult(
             csvFile(requireString(a, "fileName"), rowsFromJson(requireArray(a, "rows"))));
       },
       Access::ReadsOnly},
      {"buildWorkbook",
       {"fileName: string", "sheets: array"},
       "GeneratedFile",
       [](const Json& a, Ports&) {
         return fileResult(
             workbookFile(requireString(a, "fileName"), sheetsFromJson(requireArray(a, "sheets"))));
       },
       Access::ReadsOnly},
      {"buildPdf",
       {"fileName: string", "drawing: object"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         return fileResult(pdfFile(requireString(a, "fileName"),
                                   documentFromJson(requireObject(a, "drawing"), p)));
       },
       Access::ReadsOnly},
      {"wrapPdfText",
       {"text: string", "width: number", "size: number", "bold?: boolean"},
       "string[]",
       [](const Json& a, Ports& p) {
         return Json(wrapText(
             requireString(a, "text"), positiveNumber(a, "width"), positiveNumber(a, "size"),
             isBold(a) ? PdfFont::HelveticaBold : PdfFont::Helvetica, p.typesetter));
       },
       Access::ReadsOnly},
      {"fitPdfText",
       {"text: string", "width: number", "size: number", "bold?: boolean"},
       "string",
       [](const Json& a, Ports& p) {
         return Json(fitText(
             requireString(a, "text"), positiveNumber(a, "width"), positiveNumber(a, "size"),
             isBold(a) ? PdfFont::HelveticaBold : PdfFont::Helvetica, p.typesetter));
       },
       Access::ReadsOnly},
      {"pdfTextWidth",
       {"text: string", "size: number", "bold?: boolean"},
       "number",
       [](const Json& a, Ports& p) {
         return Json(textWidthMm(requireString(a, "text"), positiveNumber(a, "size"),
                                 isBold(a) ? PdfFont::HelveticaBold : PdfFont::Helvetica,
                                 p.typesetter));
       },
       Access::ReadsOnly},
      {"pdfSafeText",
       {"text: string"},
       "string",
       [](const Json& a, Ports& p) {
         // Where real fonts are embedded every text is shown as written.
         const std::string text = requireString(a, "text");
         return Json(p.typesetter != nullptr ? text : pdfSafeText(text));
       },
       Access::ReadsOnly},
      {"documentFileName",
       {"what: string", "subject?: string", "from?: string", "to?: string", "extension: string"},
       "string",
       [](const Json& a, Ports&) {
         // An absent or null subject, from or to reaches documentFileName as empty text.
         return Json(documentFileName(requireString(a, "what"), optionalString(a, "subject"),
                                      optionalString(a, "from"), optionalString(a, "to"),
                                      requireString(a, "extension")));
       },
       Access::ReadsOnly},
      {"todayStamp",
       {},
       "string",
       [](const Json&, Ports& ports) { return Json(todayStamp(ports.clock)); },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall
