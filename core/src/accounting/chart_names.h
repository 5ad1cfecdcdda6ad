#pragma once

// A group or a ledger is known by its name, so neither is kept without one: a record to add
// needs a name with more than spaces in it, and a change may not blank the name it has. A
// ledger to add needs its group too, since its group decides every statement it appears in.
// The refusal says what is missing and what to type.

#include <optional>
#include <string>

#include "json/json.h"

namespace tallyhall {

enum class ChartRecord { Group, Ledger };

// `fields` is the whole record when adding, the members to change otherwise.
std::optional<std::string> chartRecordRefusal(ChartRecord which, const Json& fields, bool adding);

}  // namespace tallyhall
