#pragma once
// The machine's stable identifier on Linux: the systemd/D-Bus machine id, shown as a
// lower-case UUID (8-4-4-4-12).

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The id file's content as a UUID; nullopt unless it holds exactly 32 hex digits (surrounding
// white space aside).
std::optional<std::string> uuidFromMachineId(std::string_view content);

// Reads /etc/machine-id.
std::optional<std::string> readPlatformUuid();

}  // namespace corvane
