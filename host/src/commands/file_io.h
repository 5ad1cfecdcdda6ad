#pragma once
// File operations of the commands, each answering with the operating system's description of
// what failed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace corvane {

// The file's UTF-8 text; null when its metadata cannot be read (the file is missing); the
// error text when reading fails or the bytes are not UTF-8.
CommandResult readTextFileOrNull(const std::filesystem::path& path);

// Replaces the file's content as one step: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary file is renamed over the target. A reader
// (or a crash) sees the old content or the new, never a cut-off file. A symbolic link is
// followed, and an existing file keeps its permission bits. Returns the error text on failure.
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& path,
                                                 std::string_view content);

// Creates the folder with all missing parents; the error text on failure.
std::optional<std::string> createFolders(const std::filesystem::path& path);

std::string osErrorText(int errorNumber);

}  // namespace corvane
