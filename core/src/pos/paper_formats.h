#pragma once

// The paper a document can be printed on, in the order the preview offers them.

#include <array>
#include <string_view>

namespace tallyhall {

struct PaperFormat {
  std::string_view id;
  std::string_view label;
  int widthMm;
  int heightMm;
};

inline constexpr std::array<PaperFormat, 3> PAPER_FORMATS{{
    {"thermal", "Thermal 62mm", 62, 200},
    {"A5",
     "A5 (148\xC3\x97"
     "210mm)",
     148, 210},
    {"A4",
     "A4 (210\xC3\x97"
     "297mm)",
     210, 297},
}};

}  // namespace tallyhall
