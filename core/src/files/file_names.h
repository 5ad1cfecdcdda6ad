#pragma once

// Names of the files the documents are saved as: what the file holds, whose it is and the
// period, so a folder of exports reads like a shelf of books.
//
//   documentFileName("ledger", "Cash", "2026-04-01", "2026-12-15", "pdf")
//     == "ledger-Cash-2026-04-01-to-2026-12-15.pdf"

#include <string>
#include <string_view>

namespace tallyhall {

// `what`, then `subject` (a ledger's or customer's name, as written, in any script), then the
// period: "<from>-to-<to>", "from-<from>", "as-of-<to>" or "all-time" without bounds. Characters a
// path may not hold (/ \ : * ? " < > | and controls) and blanks become "-", runs of "-"
// one; the subject keeps at most 60 characters. A subject left empty is left out.
std::string documentFileName(std::string_view what, std::string_view subject, std::string_view from,
                             std::string_view to, std::string_view extension);

}  // namespace tallyhall
