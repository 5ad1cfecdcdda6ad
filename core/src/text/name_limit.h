#pragma once

// How long a name typed for a product, a service, a customer, a group or a ledger may be. A
// name is printed on invoices, statements and a thermal receipt's narrow line: a pasted
// paragraph would push every column aside, and a mistaken paste of a whole file would be
// kept and shown on every screen that lists it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallyhall {

inline constexpr std::size_t kLongestName = 100;  // characters, as a reader counts them

// Why `name` is too long for `what` ("The product's name"), or nullopt when it fits.
std::optional<std::string> nameTooLong(std::string_view name, std::string_view what);

}  // namespace tallyhall
