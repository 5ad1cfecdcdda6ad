/*
 * Drives the file-building operations by name through invoke, with JSON text going in and coming
 * out, so it covers argument parsing and the packing of results as well as the builders. Built
 * files come back as base64, which the first test decodes and recognises by content or leading
 * bytes. The second test feeds in malformed arguments and expects an object with an "error" key.
 */
#include <gtest/gtest.h>

#include "api/invoke.h"
#include "encoding/base64.h"
#include "files/csv.h"
#include "json/json.h"
#include "native_ports.h"

namespace tallyhall {
namespace {

// Each call gets its own environment, so nothing kept there carries over from one operation to the
// next. Refusals are parsed the same way as results, since both come back as JSON.
Json call(std::string_view operation, std::string_view arguments) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  return *parseJson(invoke(ports, operation, arguments));
}

// The marker text makes bad base64 show up as an ordinary mismatch in the caller's comparison,
// instead of reading an empty optional.
std::string decoded(const Json& file) {
  const auto bytes = decodeBase64(file.at("base64").get<std::string>());
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<not base64>";
}

TEST(FilesOperations, ReturnFilesAsBase64WithNameAndMediaType) {
  const Json csv = call("buildCsv", R"({"fileName":"a.csv","rows":[["A, B",12.5,null,true]]})");
  EXPECT_EQ(csv.at("fileName"), "a.csv");
  EXPECT_EQ(csv.at("mediaType"), "text/csv;charset=utf-8");
  // The JSON types carry through to the cells: 12.5 is written as a number, null as an empty cell
  // and true as a word.
  EXPECT_EQ(decoded(csv), "\xEF\xBB\xBF\"A, B\",12.5,,true");

  const Json book =
      call("buildWorkbook", R"({"fileName":"b.xlsx","sheets":[{"name":"S","rows":[]}]})");
  EXPECT_EQ(book.at("mediaType"),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  // A workbook is a ZIP archive, and those begin with "PK". The sheet here has no rows, so an
  // empty sheet must still give a file.
  EXPECT_EQ(decoded(book).substr(0, 2), "PK");

  // Colours come in both accepted forms, a list of three and a single number, and the second text
  // has a maxWidth so that it goes through wrapping.
  const Json pdf = call("buildPdf", R"({"fileName":"c.pdf","drawing":{"title":"T","commands":[
      {"op":"text","text":"x","x":10,"y":10,"size":9,"bold":true,"color":[200,0,70],"align":"right"},
      {"op":"text","text":"a b c","x":10,"y":20,"maxWidth":5,"lineHeight":4},
      {"op":"rect","x":14,"y":30,"width":182,"height":8,"color":235},
      {"op":"line","x1":14,"y1":40,"x2":196,"y2":40,"lineWidth":0.3},
      {"op":"page"}]}})");
  EXPECT_EQ(pdf.at("mediaType"), "application/pdf");
  const std::string bytes = decoded(pdf);
  EXPECT_EQ(bytes.substr(0, 8), "%PDF-1.4");
  // The closing "page" command adds a second page although nothing is drawn on it. The search
  // works only while the page tree is written uncompressed.
  EXPECT_NE(bytes.find("/Count 2"), std::string::npos);

  // The native core embeds real fonts, so every text is shown as written (the WebAssembly
  // core, without them, maps it into the standard fonts).
  EXPECT_EQ(call("pdfSafeText", R"({"text":"₹5 खाता"})"), "₹5 खाता");
  // The width is too small for both words together, so the text breaks at the blank, and the blank
  // itself is dropped.
  EXPECT_EQ(call("wrapPdfText", R"({"text":"a b","width":1,"size":10})"), Json::array({"a", "b"}));
}

TEST(FilesOperations, RefuseMalformedContentWithAnError) {
  // Tried in order: an object as a cell, a row that is no array, a sheet without a name, an
  // unknown command, a text without y, an unknown alignment, a zero size, a colour of two parts
  // and a zero wrap width.
  const std::pair<const char*, const char*> cases[] = {
      {"buildCsv", R"({"fileName":"a.csv","rows":[["ok",{"nested":1}]]})"},
      {"buildCsv", R"({"fileName":"a.csv","rows":["not a row"]})"},
      {"buildWorkbook", R"({"fileName":"b.xlsx","sheets":[{"rows":[]}]})"},
      {"buildPdf", R"({"fileName":"c.pdf","drawing":{"commands":[{"op":"circle"}]}})"},
      {"buildPdf",
       R"({"fileName":"c.pdf","drawing":{"commands":[{"op":"text","text":"x","x":1}]}})"},
      {"buildPdf",
       R"({"fileName":"c.pdf","drawing":{"commands":[{"op":"text","text":"x","x":1,"y":1,"align":"middle"}]}})"},
      {"buildPdf",
       R"({"fileName":"c.pdf","drawing":{"commands":[{"op":"text","text":"x","x":1,"y":1,"size":0}]}})"},
      {"buildPdf",
       R"({"fileName":"c.pdf","drawing":{"commands":[{"op":"rect","x":1,"y":1,"width":1,"height":1,"color":[1,2]}]}})"},
      {"wrapPdfText", R"({"text":"a","width":0,"size":10})"},
  };
  for (const auto& [operation, arguments] : cases) {
    const Json result = call(operation, arguments);
    // The refusal has to arrive as a returned value. wrapPdfText gives an array when it succeeds,
    // so the check for an object also tells the two outcomes apart.
    EXPECT_TRUE(result.is_object() && result.contains("error")) << arguments << " -> " << result;
  }
}

}  // namespace
}  // namespace tallyhall
