/*
 * Answers with an identifier for this device. get_machine_id takes the first of three sources that
 * yields something: the file in the data folder, the platform's UUID, and a value made from the
 * clock and the process id. A result of the last two is written to the file, so that later calls
 * can stop at the first source.
 */
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "commands/commands.h"
#include "commands/file_io.h"
#include "commands/paths.h"

namespace corvane {
namespace {

std::string trimmed(const std::string& text) {
  const char* space = " \t\n\r\f\v";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

unsigned __int128 nanosecondsNow() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  // A clock set before 1970 gives a negative count, which would wrap to a huge unsigned number.
  return nanos < 0 ? 0 : static_cast<unsigned __int128>(nanos);
}

}  // namespace

std::string fallbackDeviceId(unsigned __int128 nanosecondsSinceEpoch, uint64_t processId) {
  unsigned __int128 value =
      nanosecondsSinceEpoch ^ (static_cast<unsigned __int128>(processId) << 32);
  std::string digits(32, '0');
  // Fills from the right, the lowest four bits first. For 1 nanosecond and process 1 the value is
  // 0x100000001, giving 23 zeros and then "100000001".
  for (int i = 31; i >= 0; --i) {
    digits[static_cast<size_t>(i)] = "0123456789abcdef"[static_cast<unsigned>(value & 0xF)];
    value >>= 4;
  }
  return digits;
}

CommandResult get_machine_id(const CommandContext& context) {
  auto folder = get_app_dir(context);
  if (auto* error = std::get_if<std::string>(&folder)) return CommandResult::failure(*error);
  const auto& dataDir = std::get<std::filesystem::path>(folder);
  const auto idFile = dataDir / kDeviceIdFileName;

  CommandResult stored = readTextFileOrNull(idFile);
  // An unreadable or blank file is treated like a missing one: an identifier is chosen afresh and
  // written over it.
  if (stored.ok() && stored.value) {
    std::string id = trimmed(*stored.value);
    if (!id.empty()) return CommandResult::text(std::move(id));
  }

  std::optional<std::string> platformId =
      context.platformUuid ? context.platformUuid() : std::nullopt;
  std::string id = platformId && !platformId->empty()
                       ? *platformId
                       : fallbackDeviceId(nanosecondsNow(), static_cast<uint64_t>(::getpid()));
  // A failure to keep the identifier only costs stability across starts; the caller still
  // gets an identifier for this session.
  if (!createFolders(dataDir)) {
    std::ofstream out(idFile, std::ios::binary | std::ios::trunc);
    out << id;
  }
  return CommandResult::text(std::move(id));
}

}  // namespace corvane
