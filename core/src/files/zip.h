#pragma once

// A ZIP archive of stored (uncompressed) entries, the container of an XLSX workbook. Every
// ZIP reader accepts stored entries, and they keep the core free of a compression library.
// Timestamps are fixed (1980-01-01 00:00), so the same entries always give the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallyhall {

struct ZipEntry {
  std::string path;  // ASCII, "/"-separated, no leading "/"
  std::string bytes;
};

std::uint32_t crc32(std::string_view bytes);

std::string zipArchive(const std::vector<ZipEntry>& entries);

}  // namespace tallyhall
