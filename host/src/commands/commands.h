#pragma once
// The native commands the pages call, and the start-up migration. Plain functions of a
// CommandContext: no window, no event loop, no global state. Every command resolves the data
// directory afresh and never throws; failures come back as error texts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace corvane {

inline constexpr size_t kWriteFileLimitBytes = 50u * 1024u * 1024u;

// The data file.
CommandResult load_db(const CommandContext& context);
CommandResult save_db(const CommandContext& context, std::string_view data);
CommandResult get_data_path(const CommandContext& context);

// The device identifier, kept in ".device-id" once first made.
CommandResult get_machine_id(const CommandContext& context);
// 32 lower-case hex digits: nanoseconds since the epoch XOR (process id << 32), as 128 bits.
std::string fallbackDeviceId(unsigned __int128 nanosecondsSinceEpoch, uint64_t processId);

// JSON files chosen by the user (backups).
CommandResult read_file(const CommandContext& context, std::string_view path);
CommandResult write_file(const CommandContext& context, std::string_view path,
                         std::string_view content);

// Handing things to the system.
CommandResult open_folder(const CommandContext& context, std::string_view path);
CommandResult open_url(const CommandContext& context, std::string_view url);

// Printing a document the pages built (its whole HTML) on one of the print preview's papers.
CommandResult print_document(const CommandContext& context, std::string_view html,
                             std::string_view paper);

// Start-up: copies the data file and the device identifier into the data directory from the
// application-data folder, then from "Tallyhall" in the documents folder. Never overwrites,
// never removes a source, ignores every error.
void migrate_if_needed(const CommandContext& context);
void try_migrate_from(const std::filesystem::path& source, const std::filesystem::path& target);

// Closing: the data file written from the database in the data directory, as the books stand
// (nothing when there is no database or it holds none); nullopt, or why it could not be
// written.
std::optional<std::string> save_db_from_database(const CommandContext& context);

}  // namespace corvane
