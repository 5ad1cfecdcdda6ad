#pragma once

// The data directory as the command-line tool uses it: the data file (a persist snapshot)
// and the device-identifier file beside it.

#include <filesystem>
#include <optional>
#include <string>

#include "memory_storage.h"

namespace tallyhall {

inline constexpr char kDataFileName[] = "tallyhall-data.enc";
inline constexpr char kDeviceIdFileName[] = ".device-id";

// The whole file, or nullopt when it does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Fills `storage` from the data file in `directory`. An absent file leaves it empty. An
// error text when the file cannot be read or is not a snapshot (a JSON object of strings).
std::optional<std::string> loadDataFile(const std::filesystem::path& directory,
                                        MemoryStorage& storage);

}  // namespace tallyhall
