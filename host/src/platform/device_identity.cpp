/*
 * Turns the machine id file into UUID text by collecting its hex digits in lower case and cutting
 * them into groups.
 */
#include "platform/device_identity.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace corvane {

std::optional<std::string> uuidFromMachineId(std::string_view content) {
  std::string digits;
  for (char c : content) {
    // White space is dropped wherever it stands, the final newline included; any other non-hex
    // character, even a hyphen, rejects the content.
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (digits.size() != 32) return std::nullopt;
  return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" +
         digits.substr(16, 4) + "-" + digits.substr(20);
}

std::optional<std::string> readPlatformUuid() {
  std::ifstream in("/etc/machine-id");
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return uuidFromMachineId(content.str());
}

}  // namespace corvane
