#pragma once

// Replacing a file so that a reader, or a crash, sees the old content or the new and never a
// part of either. Used for the data file by the command-line tool and by the desktop host's
// save_db and write_file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallyhall {

// The bytes go to a temporary file in the target's folder, are flushed to disk, and the
// temporary file is renamed over the target; the folder's entry is flushed after. A symbolic
// link is followed (the file it points at is replaced, the link stays). With AsBefore an
// existing file keeps its permission bits and a new one gets the usual 0666 less the umask;
// OwnerOnly (the books, their backups, the data key) makes it 0600 whatever it was. Returns
// the operating system's description of what failed; the old file is then untouched.
enum class FileAccess { AsBefore, OwnerOnly };
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& path,
                                                 std::string_view content,
                                                 FileAccess access = FileAccess::AsBefore);

}  // namespace tallyhall
