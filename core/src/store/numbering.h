#pragma once

// Invoice and booking numbers. Every serial lives in its own counter key holding the last
// serial used as decimal text; a serial is consumed by writing it back, so within one
// scope a number is never issued twice. The daily counters are keyed by the local date.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"
#include "records/moments.h"
#include "store/main_store.h"

namespace tallyhall {

// Fills {YYYY}, {YY}, {FY} (the financial year, April to March: "25-26"), {MM}, {DD}, {SEQ}
// (4 digits) and {SEQ:n} (n digits); a serial longer than its width is written in full.
// Everything else is copied unchanged.
std::string formatInvoiceNumber(std::string_view templateText, long long serial,
                                const LocalDateTime& date);

// The counter key of an invoice configuration's scope on a local date.
std::string invoiceSerialKey(const Json& invoiceConfig, const LocalDateTime& date);

// Consumes the next serial of the stored configuration's scope and formats it. Books without
// a stored configuration store the one in force first, so that it stays theirs.
Saved<std::string> generateInvoiceNumber(Ports& ports);

// What generateInvoiceNumber would give now, with `config` (or the stored configuration),
// without consuming anything.
std::string peekNextInvoiceNumber(Ports& ports, const std::optional<Json>& config);

// "BKG-YYYYMMDD-nnnn" with the day's next booking serial, consumed.
Saved<std::string> generateBookingNumber(Ports& ports, double momentMs);

}  // namespace tallyhall
