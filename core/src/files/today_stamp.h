#pragma once

#include <string>

#include "ports/ports.h"

namespace tallyhall {

// Today's local calendar date as YYYY-MM-DD, for file names such as "vouchers-2025-03-31.csv".
std::string todayStamp(const Clock& clock);

}  // namespace tallyhall
