#pragma once

// The documents' typesetter on Linux: Debian's Noto faces (fonts-noto-core), shaped and cut
// by HarfBuzz. Noto Sans carries Latin, the rupee sign and punctuation; each Indic script
// has its own face, loaded the first time a text uses it.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ports/typesetter.h"

namespace tallyhall {

inline constexpr const char* kNotoFontFolder = "/usr/share/fonts/truetype/noto";

class NotoTypesetter final : public Typesetter {
 public:
  explicit NotoTypesetter(std::filesystem::path folder = kNotoFontFolder);
  ~NotoTypesetter() override;
  NotoTypesetter(const NotoTypesetter&) = delete;
  NotoTypesetter& operator=(const NotoTypesetter&) = delete;

  // Whether Noto Sans is installed; without it documents keep the standard PDF fonts.
  bool available() const;

  std::vector<GlyphRun> set(std::string_view utf8, FontWeight weight) override;
  double advance(int face, std::uint32_t glyph) override;
  std::optional<FaceProgram> subset(int face, const std::vector<std::uint32_t>& glyphs) override;

 private:
  struct Face;
  Face* face(int index);
  std::vector<GlyphRun> shape(std::string_view utf8, FontWeight weight);

  std::filesystem::path folder_;
  std::vector<std::unique_ptr<Face>> faces_;
  // Texts set before, by weight and text: a statement repeats its ledgers' names on every
  // page. Emptied when it grows past a few thousand texts.
  std::unordered_map<std::string, std::vector<GlyphRun>> setBefore_;
};

}  // namespace tallyhall
