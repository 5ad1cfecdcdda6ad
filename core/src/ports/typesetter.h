#pragma once

// Setting text in real fonts, for documents that must show every script a name is written
// in. The adapter owns the font files and the shaping engine; the core only places the
// glyphs it is given and asks, once per document, for each face cut down to the glyphs used.
//
//   for (const GlyphRun& run : typesetter.set("राम — ₹100", FontWeight::Regular)) {
//     for (const PlacedGlyph& g : run.glyphs) ...  // advance and offsets in 1/1000 em
//   }
//   std::optional<FaceProgram> program = typesetter.subset(face, {3, 17, 42});
//
// Nothing throws; an adapter that cannot read a font answers with the faces it has.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyhall {

enum class FontWeight { Regular, Bold };

// One glyph as shaping placed it. `cluster` is the byte offset, in the run's text, of the
// first character the glyph belongs to; glyphs of one cluster share it.
struct PlacedGlyph {
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  double advance = 0;
  double xOffset = 0;
  double yOffset = 0;
};

// A stretch of text set in one face, glyphs in visual (left-to-right) order.
struct GlyphRun {
  int face = 0;
  std::string text;
  std::vector<PlacedGlyph> glyphs;
};

// A face cut down to some glyphs, keeping their numbers, with what a PDF font descriptor
// needs. Lengths in 1/1000 em.
struct FaceProgram {
  std::string postScriptName;
  std::string trueType;
  double ascent = 0;
  double descent = 0;
  double capHeight = 0;
  double bbox[4] = {0, 0, 0, 0};
};

class Typesetter {
 public:
  virtual ~Typesetter() = default;
  // The text shaped (conjuncts, vowel signs, reordering), in runs of one face each.
  virtual std::vector<GlyphRun> set(std::string_view utf8, FontWeight weight) = 0;
  // The glyph's advance width on its own, in 1/1000 em.
  virtual double advance(int face, std::uint32_t glyph) = 0;
  // The face with only these glyphs (and the glyph for missing characters); nullopt when
  // the face cannot be cut.
  virtual std::optional<FaceProgram> subset(int face, const std::vector<std::uint32_t>& glyphs) = 0;
};

}  // namespace tallyhall
