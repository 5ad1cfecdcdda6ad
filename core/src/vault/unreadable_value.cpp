/*
 * Builds the text of the error raised for a stored value that cannot be read. The storage key is
 * matched by prefix to everyday words, then the key itself, the row if there is one, the reason
 * and the advice are added. The exception carries the finished text as its what() and keeps the
 * parts for its accessors.
 */
#include "vault/unreadable_value.h"

#include <array>
#include <utility>

namespace tallyhall {
namespace {

// The shopkeeper's words for the stored keys; the key itself follows in brackets, for
// whoever mends the file.
std::string partOfTheBooks(std::string_view key) {
  // The size must equal the number of entries: a spare one would have an empty prefix, which every
  // key starts with, and blank words would replace the general answer below.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kWords{{
      {"tl_pos_transactions", "the sales"},
      {"tl_pos_drafts", "the bookings"},
      {"tl_acc_vouchers", "the vouchers"},
      {"tl_acc_ledgers", "the ledgers"},
      {"tl_acc_groups", "the account groups"},
      {"tl_acc_settings", "the accounting settings"},
      {"tl_pos_products", "the products"},
      {"tl_pos_services", "the services"},
      {"tl_pos_customers", "the customers"},
      {"tl_pos_serial_", "the invoice counter"},
      {"tl_pos_booking_serial_", "the booking counter"},
      {"tl_pos_invoice_config", "the invoice settings"},
      {"tl_pos_receipt_config", "the receipt settings"},
      {"tl_tax_settings", "the tax settings"},
      {"tl_backup_", "an in-store backup"},
      {"tl_admin_", "the administrator's sign-in"},
  }};
  // The first match wins, so a longer prefix must stand before a shorter one that begins it.
  for (const auto& [prefix, words] : kWords) {
    if (key.starts_with(prefix)) return std::string(words);
  }
  return "a stored record";
}

}  // namespace

std::string unreadableValueMessage(std::string_view key, std::string_view row, Unreadable why) {
  std::string message =
      "Part of the books cannot be read: " + partOfTheBooks(key) + " (" + std::string(key);
  // The bracket opened above is still open here; both reasons below begin by closing it.
  if (!row.empty()) message += ", record " + std::string(row);
  message += why == Unreadable::NotDecrypted
                 ? ") is damaged or was written on another computer with another key."
                 : ") is damaged: it is not the record it should be.";
  message +=
      " Nothing was changed. Put back the data folder this computer wrote, import the shop key "
      "of the computer that wrote it (Admin, Backup), or restore a backup from Admin, Backup & "
      "Restore.";
  return message;
}

// The base class is initialised before the members, so the message is built while `key` and `row`
// still hold their text; only then are they moved.
UnreadableValue::UnreadableValue(std::string key, std::string row, Unreadable why)
    : std::runtime_error(unreadableValueMessage(key, row, why)),
      key_(std::move(key)),
      row_(std::move(row)),
      why_(why) {}

}  // namespace tallyhall
