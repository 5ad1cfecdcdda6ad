#pragma once

// How the sales screen and its documents write a sale's dates and its customer. Money and
// quantities are written by text/money_text.h, moments by records/moments.h.

#include <string>
#include <string_view>

#include "ports/ports.h"
#include "records/moments.h"
#include "records/sales_records.h"

namespace tallyhall {

// "DD/MM/YYYY" and "HH:MM:SS" of a local moment, as a sale's `date` and `time` hold them.
std::string saleDateText(const LocalDateTime& at);
std::string saleTimeText(const LocalDateTime& at);

// A delivery date "YYYY-MM-DD..." as "DD/MM/YYYY"; other non-empty text unchanged.
std::string deliveryDateText(std::string_view deliveryDate);

// The customer's name where a document prints it: "Walk-in" for a sale to nobody in
// particular (no name, no phone), "" for a phone without a name.
std::string customerNameText(const CustomerSnapshot& customer);

}  // namespace tallyhall
