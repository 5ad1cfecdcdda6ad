#pragma once

#include <string>

namespace tallyhall {

// A finished file ready to be saved: the name offered to the user, its media type and its
// bytes (held in a std::string as a plain byte buffer).
struct GeneratedFile {
  std::string fileName;
  std::string mediaType;
  std::string bytes;
};

}  // namespace tallyhall
