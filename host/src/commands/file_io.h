#pragma once
// File operations of the commands, each answering with the operating system's description of
// what failed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "atomic_file.h"
#include "commands/command_context.h"

namespace corvane {

// The file's UTF-8 text; null when its metadata cannot be read (the file is missing); the
// error text when reading fails or the bytes are not UTF-8.
CommandResult readTextFileOrNull(const std::filesystem::path& path);

// Replaced as one step, shared with the command-line tool (see atomic_file.h).
using tallyhall::replaceFileAtomically;

// Creates the folder with all missing parents, each one its owner's alone (0700): they hold
// the books and their backups. The error text on failure.
std::optional<std::string> createFolders(const std::filesystem::path& path);

std::string osErrorText(int errorNumber);

}  // namespace corvane
