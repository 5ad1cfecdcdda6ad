#pragma once

// JSON text laid out as JSON.stringify(value, null, indent) writes it: one member or element
// per line, "key": value with one blank after the colon, empty objects and arrays as {} and
// [], numbers and texts in the browser's form (as toJsonText writes them). For files people
// open and read, such as the backup files.

#include <string>

#include "json/json.h"

namespace tallyhall {

std::string toIndentedJsonText(const Json& value, int indent);

}  // namespace tallyhall
