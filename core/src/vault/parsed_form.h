#pragma once

// A value as it comes back from its own JSON text. Writing and reading again changes the
// kinds of numbers (500.0 comes back as the whole number 500, a non-negative signed integer
// as an unsigned one, a non-finite number as null), so a value just written is not what a
// later read gives; settled, it is, and the store may hand it out as the stored value.

#include "json/json.h"

namespace tallyhall {

// Turns `value` into exactly what parseJson(toJsonText(value)) gives and returns true; false
// when it cannot vouch for that (text that is not UTF-8, prewritten parts), leaving `value`
// partly settled.
bool settleAsReadBack(Json& value);

}  // namespace tallyhall
