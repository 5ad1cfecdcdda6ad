/*
 * Turns UTF-8 text into runs of positioned glyphs and cuts font faces down to the glyphs used,
 * with HarfBuzz doing the shaping and subsetting. set() answers from a cache or calls shape(),
 * which picks a face for each character, groups neighbours with the same face and shapes each
 * group. Faces are known by an index that runs and callers pass back to advance() and subset(),
 * and face() loads the font file behind an index on first use. Measures leave here in thousandths
 * of an em, scaled by each face's perMille.
 */
#include "noto_typesetter.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>

#include "encoding/code_points.h"

namespace tallyhall {
namespace {

// Noto Sans first: a character any face has is set in it unless the run it continues is
// already in another face that has it too (digits and blanks inside a Devanagari name stay
// in the Devanagari face, so the run is shaped as one).
constexpr std::array<const char*, 13> kFamilies = {
    "NotoSans",
    "NotoSansDevanagari",
    "NotoSansBengali",
    "NotoSansGujarati",
    "NotoSansGurmukhi",
    "NotoSansKannada",
    "NotoSansMalayalam",
    "NotoSansOriya",
    "NotoSansTamil",
    "NotoSansTelugu",
    "NotoSansSinhala",
    "NotoSansOlChiki",
    "NotoSansMeeteiMayek",
};

constexpr int kFaceCount = static_cast<int>(kFamilies.size()) * 2;

// Regular faces get even numbers and bold ones odd. Family 1 in bold is 1 * 2 + 1 = 3, and face()
// undoes it: 3 / 2 = 1 and 3 % 2 = 1 name NotoSansDevanagari-Bold.ttf. Reordering the families
// therefore changes what a stored index means.
int faceIndex(std::size_t family, FontWeight weight) {
  return static_cast<int>(family) * 2 + (weight == FontWeight::Bold ? 1 : 0);
}

// Joiners and variation selectors belong to the run around them whatever face has them.
bool staysInRun(char32_t c) {
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

std::uint16_t bigEndian16(const char* bytes) {
  // The casts to unsigned char stop a byte of 0x80 or more from being sign-extended over the other
  // half.
  return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                    static_cast<unsigned char>(bytes[1]));
}

}  // namespace

struct NotoTypesetter::Face {
  hb_blob_t* blob = nullptr;
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  double perMille = 1;  // 1000 / units per em

  // Also runs for a face whose file did not open, when all three handles are null; HarfBuzz's
  // destroy functions accept that.
  ~Face() {
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }

  bool has(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font, c, &glyph) != 0;
  }
};

NotoTypesetter::NotoTypesetter(std::filesystem::path folder) : folder_(std::move(folder)) {
  faces_.resize(kFaceCount);
}

// Defined here because Face is complete only in this file, and destroying the owned faces needs
// the whole type.
NotoTypesetter::~NotoTypesetter() = default;

bool NotoTypesetter::available() const {
  std::error_code error;
  return std::filesystem::exists(folder_ / "NotoSans-Regular.ttf", error);
}

// A slot has three states: null when not tried yet, a Face without a font when its file could not
// be opened, and a Face with a font when ready. The second is remembered, so a missing file is
// tried once and gives null from then on.
NotoTypesetter::Face* NotoTypesetter::face(int index) {
  if (index < 0 || index >= kFaceCount) return nullptr;
  std::unique_ptr<Face>& slot = faces_[static_cast<std::size_t>(index)];
  if (slot) return slot->font ? slot.get() : nullptr;
  slot = std::make_unique<Face>();
  const std::string file = std::string(kFamilies[static_cast<std::size_t>(index / 2)]) +
                           (index % 2 ? "-Bold.ttf" : "-Regular.ttf");
  slot->blob = hb_blob_create_from_file_or_fail((folder_ / file).c_str());
  if (slot->blob == nullptr) return nullptr;
  slot->face = hb_face_create(slot->blob, 0);
  slot->font = hb_font_create(slot->face);
  // A HarfBuzz font is scaled to its units per em by default, so positions come in font units:
  // with 2048 units per em, an advance of 1024 becomes 500.
  slot->perMille = 1000.0 / hb_face_get_upem(slot->face);
  return slot.get();
}

std::vector<GlyphRun> NotoTypesetter::set(std::string_view utf8, FontWeight weight) {
  // The weight leads the key because the same text has different glyphs in regular and bold.
  std::string key(1, weight == FontWeight::Bold ? 'b' : 'r');
  key += utf8;
  if (const auto found = setBefore_.find(key); found != setBefore_.end()) return found->second;
  // Bounds the cache by dropping all of it at once; the results are copies, so runs already handed
  // out are unaffected.
  if (setBefore_.size() > 4096) setBefore_.clear();
  std::vector<GlyphRun> runs = shape(utf8, weight);
  setBefore_.emplace(std::move(key), runs);
  return runs;
}

// Works in two passes: the first chooses a face for each character, the second shapes each stretch
// of equal faces. Empty text gives no runs.
std::vector<GlyphRun> NotoTypesetter::shape(std::string_view utf8, FontWeight weight) {
  // The text re-encoded (ill-formed bytes as U+FFFD, controls as blanks, which have no
  // glyph) with each character's byte offset and chosen face.
  std::string text;
  std::vector<std::size_t> offsets;
  std::vector<int> faces;
  int current = -1;
  for (char32_t c : decodeUtf8(utf8)) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = U' ';
    offsets.push_back(text.size());
    appendUtf8(text, c);
    Face* inRun = current >= 0 ? face(current) : nullptr;
    // The current face is kept as long as it has the character, and only otherwise are the
    // families searched in order. Blanks after a Latin word thus stay in Noto Sans, and the run
    // breaks at the first letter that face lacks.
    if (inRun == nullptr || !(inRun->has(c) || staysInRun(c))) {
      // If no face has the character it falls to Noto Sans, where shaping gives glyph 0, the
      // missing-glyph shape.
      int chosen = faceIndex(0, weight);
      for (std::size_t family = 0; family < kFamilies.size(); ++family) {
        const Face* candidate = face(faceIndex(family, weight));
        if (candidate != nullptr && candidate->has(c)) {
          chosen = faceIndex(family, weight);
          break;
        }
      }
      current = chosen;
    }
    faces.push_back(current);
  }
  // One offset past the last character, so that offsets[end] is valid for the final run too.
  offsets.push_back(text.size());

  std::vector<GlyphRun> runs;
  hb_buffer_t* buffer = hb_buffer_create();
  std::size_t start = 0;
  while (start < faces.size()) {
    std::size_t end = start;
    while (end < faces.size() && faces[end] == faces[start]) ++end;
    Face* runFace = face(faces[start]);
    GlyphRun run;
    run.face = faces[start];
    run.text = text.substr(offsets[start], offsets[end] - offsets[start]);
    // A face that cannot be loaded still yields a run with its text, but without glyphs.
    if (runFace != nullptr) {
      hb_buffer_reset(buffer);
      // The whole text goes in as context, so shaping at the run's edges sees its neighbours.
      hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()),
                         static_cast<unsigned>(offsets[start]),
                         static_cast<int>(offsets[end] - offsets[start]));
      // Script and direction are guessed from the buffer's content, so this has to follow adding
      // the text and precede shaping.
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(runFace->font, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
      run.glyphs.reserve(count);
      for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph number. The cluster is a byte offset into the
        // whole text, and subtracting the run's start makes it an offset into run.text: cluster 9
        // in a run starting at byte 6 becomes 3.
        run.glyphs.push_back(
            {info[i].codepoint, static_cast<std::uint32_t>(info[i].cluster - offsets[start]),
             position[i].x_advance * runFace->perMille, position[i].x_offset * runFace->perMille,
             position[i].y_offset * runFace->perMille});
      }
    }
    runs.push_back(std::move(run));
    start = end;
  }
  hb_buffer_destroy(buffer);
  return runs;
}

double NotoTypesetter::advance(int index, std::uint32_t glyph) {
  Face* f = face(index);
  return f == nullptr ? 0 : hb_font_get_glyph_h_advance(f->font, glyph) * f->perMille;
}

// Cuts a face down to the given glyphs and returns its font bytes with its name and measures. Name
// and measures are read from the whole face, not from the cut one. A face that cannot be loaded or
// cut gives an empty optional.
std::optional<FaceProgram> NotoTypesetter::subset(int index,
                                                  const std::vector<std::uint32_t>& glyphs) {
  Face* f = face(index);
  if (f == nullptr) return std::nullopt;
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr) return std::nullopt;
  hb_set_t* keep = hb_subset_input_glyph_set(input);
  // Glyph 0 is kept because shape() can produce it for characters no face has.
  hb_set_add(keep, 0);
  for (const std::uint32_t glyph : glyphs) hb_set_add(keep, glyph);
  // Content streams name glyphs by their numbers in the whole face, and the PDF reader
  // needs outlines and widths only: no shaping tables, no hinting.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "DSIG"}) {
    hb_set_add(drop, hb_tag_from_string(tag, 4));
  }
  hb_face_t* cut = hb_subset_or_fail(f->face, input);
  // Released before the result is checked, so the failure path frees it too.
  hb_subset_input_destroy(input);
  if (cut == nullptr) return std::nullopt;

  FaceProgram program;
  hb_blob_t* blob = hb_face_reference_blob(cut);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  // The bytes are copied because they belong to the blob released just below.
  program.trueType.assign(data, length);
  hb_blob_destroy(blob);
  hb_face_destroy(cut);

  char name[128];
  // Goes in as the room in name and comes back as the length written, without the terminator.
  unsigned size = sizeof name;
  hb_ot_name_get_utf8(f->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
  program.postScriptName.assign(name, size);

  hb_position_t value = 0;
  hb_ot_metrics_get_position_with_fallback(f->font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value);
  program.ascent = value * f->perMille;
  hb_ot_metrics_get_position_with_fallback(f->font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value);
  program.descent = value * f->perMille;
  hb_ot_metrics_get_position_with_fallback(f->font, HB_OT_METRICS_TAG_CAP_HEIGHT, &value);
  program.capHeight = value * f->perMille;
  hb_blob_t* head = hb_face_reference_table(f->face, HB_TAG('h', 'e', 'a', 'd'));
  unsigned headLength = 0;
  const char* headData = hb_blob_get_data(head, &headLength);
  // The bounding box is four 16-bit numbers from byte 36 of the head table; the last starts at 42,
  // so 44 bytes are needed. With a shorter table the box is not filled in.
  if (headLength >= 44) {
    for (int i = 0; i < 4; ++i) {
      // The cast to a signed type matters, as the lower corner is often negative: 0xFF00 has to
      // read as -256, not 65280.
      program.bbox[i] = static_cast<std::int16_t>(bigEndian16(headData + 36 + 2 * i)) * f->perMille;
    }
  }
  hb_blob_destroy(head);
  return program;
}

}  // namespace tallyhall
