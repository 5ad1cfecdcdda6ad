#pragma once

// How the statistics and their documents write dates and counts (moments: records/moments.h).

#include <string>
#include <string_view>

#include "ports/ports.h"

namespace tallyhall {

// An ISO moment as its local date in the Indian English numeric form, day/month/year
// without leading zeros ("5/3/2025"), as the invoice lists show it.
std::string reportDateText(const Clock& clock, std::string_view iso);

// Units: a whole number, or 1 decimal.
std::string unitsText(double units);

// "1 invoice", "3 invoices": the count with the word in the right number.
std::string countText(double count, std::string_view singular, std::string_view plural);

}  // namespace tallyhall
