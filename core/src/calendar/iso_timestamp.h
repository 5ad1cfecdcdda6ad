#pragma once

#include <string>

namespace tallyhall {

// A moment as the records carry it, ISO-8601 UTC with milliseconds, as
// Date.prototype.toISOString writes it: "2025-03-05T10:20:30.456Z".
std::string isoTimestamp(double momentMs);

}  // namespace tallyhall
