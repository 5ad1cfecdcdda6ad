#pragma once

// The keys of the main store. Every writing operation gives what it computed and whether
// the write really reached the storage (Saved, WriteStatus in ports.h).

#include <string>
#include <string_view>

#include "json/json.h"
#include "json/json_writer.h"
#include "ports/ports.h"
#include "vault/known_values.h"
#include "vault/record_lists.h"

namespace tallyhall {

inline constexpr std::string_view APP_SETTINGS_KEY = "tl_ticket_settings";
inline constexpr std::string_view PRODUCTS_KEY = "tl_pos_products";
inline constexpr std::string_view SERVICES_KEY = "tl_pos_services";
inline constexpr std::string_view TRANSACTIONS_KEY = kSalesListKey;  // a record list
inline constexpr std::string_view BOOKINGS_KEY = kBookingsListKey;   // a record list
inline constexpr std::string_view CUSTOMERS_KEY = "tl_pos_customers";
inline constexpr std::string_view RECEIPT_CONFIG_KEY = "tl_pos_receipt_config";
inline constexpr std::string_view INVOICE_CONFIG_KEY = "tl_pos_invoice_config";
inline constexpr std::string_view TAX_SETTINGS_KEY = "tl_tax_settings";
inline constexpr std::string_view ADMIN_AUTH_KEY = "tl_admin_auth";
inline constexpr std::string_view CONTINUOUS_SERIAL_KEY = "tl_pos_serial_continuous";
inline constexpr std::string_view DAILY_SERIAL_KEY_PREFIX = "tl_pos_serial_";
// Followed by the year the financial year begins in: "tl_pos_serial_fy2025".
inline constexpr std::string_view FINANCIAL_YEAR_SERIAL_KEY_PREFIX = "tl_pos_serial_fy";
inline constexpr std::string_view BOOKING_SERIAL_KEY_PREFIX = "tl_pos_booking_serial_";

// The array stored under `key`, or an empty array when it is absent, unreadable or not an
// array. A record list's key gives the list (see vault/record_lists.h).
Json readArray(Ports& ports, std::string_view key);

// The same array to change and write back with writeRecord(..., std::move(array)): the
// store's parsed value is handed over rather than copied where it can be.
Json readArrayForUpdate(Ports& ports, std::string_view key);

// The same array as toJsonText writes it ("[]" when absent, unreadable or not an array),
// for results that go straight out as text. Cheap while the stored text is unchanged.
SharedText readArrayText(Ports& ports, std::string_view key);

// A new record identity: a random version-4 UUID.
std::string newId(Ports& ports);

}  // namespace tallyhall
