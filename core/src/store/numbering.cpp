/*
 * Turns counters kept as text in the main store into invoice and booking numbers. Issuing picks a
 * counter key from the configuration and the local date, reads the last serial, writes back one
 * more and puts it into the text; peeking follows the same path without advancing the counter. Key
 * and text come from one reading of the clock, so the scope and the printed date agree. A failed
 * counter write still returns the number, so callers must look at the status beside it.
 */
#include "store/numbering.h"

#include <algorithm>

#include "records/settings_records.h"
#include "store/settings_store.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

std::string padded(long long serial, std::size_t width) {
  std::string digits = std::to_string(serial);
  // 7 at width 4 gets three zeros in front. The size check also keeps the unsigned subtraction
  // from wrapping when the digits already exceed the width.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string twoDigits(int value) {
  return padded(value, 2);
}

void replaceAll(std::string& text, std::string_view token, const std::string& by) {
  // The search resumes after the inserted text, so a replacement is not scanned again and the loop
  // ends even if it held the token.
  for (std::size_t at = text.find(token); at != std::string::npos;
       at = text.find(token, at + by.size())) {
    text.replace(at, token.size(), by);
  }
}

// The counter's last serial: decimal digits after optional white space, as parseInt reads
// them. A counter that is absent or does not start with a number counts as 0.
long long lastSerial(Ports& ports, std::string_view key) {
  const std::optional<std::string> stored = secureGet(ports, StoreCopy::Main, key);
  if (!stored) return 0;
  std::size_t at = stored->find_first_not_of(" \t\r\n");
  if (at == std::string::npos) return 0;
  bool negative = false;
  if ((*stored)[at] == '-' || (*stored)[at] == '+') negative = (*stored)[at++] == '-';
  long long value = 0;
  bool any = false;
  for (; at < stored->size() && (*stored)[at] >= '0' && (*stored)[at] <= '9'; ++at) {
    value = value * 10 + ((*stored)[at] - '0');
    any = true;
  }
  // "12abc" counts as 12, while "abc" or a lone sign counts as 0, which makes the next serial 1.
  if (!any) return 0;
  return negative ? -value : value;
}

Saved<long long> consumeSerial(Ports& ports, std::string_view key) {
  const long long serial = lastSerial(ports, key) + 1;
  return {serial, secureSet(ports, StoreCopy::Main, key, std::to_string(serial))};
}

std::string templateOf(const Json& config) {
  return invoiceConfigFromJson(config).template_;
}

// "25-26" for any day from April 2025 to March 2026.
std::string financialYearText(const LocalDateTime& date) {
  // February 2026 gives start 2025 and so "25-26"; the second modulo turns 1999 into "99-00".
  const int start = date.month >= 4 ? date.year : date.year - 1;
  return twoDigits(start % 100) + "-" + twoDigits((start + 1) % 100);
}

}  // namespace

std::string formatInvoiceNumber(std::string_view templateText, long long serial,
                                const LocalDateTime& date) {
  std::string out(templateText);
  replaceAll(out, "{YYYY}", padded(date.year, 4));
  replaceAll(out, "{YY}", twoDigits(date.year % 100));
  replaceAll(out, "{FY}", financialYearText(date));
  replaceAll(out, "{MM}", twoDigits(date.month));
  replaceAll(out, "{DD}", twoDigits(date.day));
  replaceAll(out, "{SEQ}", padded(serial, 4));
  // {SEQ:n} with one or more digits; "{SEQ:}" and other text stay as they are.
  std::string result;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t start = out.find("{SEQ:", at);
    if (start == std::string::npos) break;
    std::size_t end = start + 5;
    while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
    // Not a complete token: the text up to and including this brace is copied and the search moves
    // on by one character, so a valid token further along is still found.
    if (end == start + 5 || end >= out.size() || out[end] != '}') {
      result.append(out, at, start + 1 - at);
      at = start + 1;
      continue;
    }
    // An absurd width is capped rather than allowed to build an enormous number.
    std::size_t width = 0;
    // The cap applies after each digit, so a long run cannot overflow: 9999 goes 9, 99, 999, 1000.
    for (std::size_t i = start + 5; i < end; ++i) {
      width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(out[i] - '0'), 1000);
    }
    result.append(out, at, start - at);
    result += padded(serial, width);
    at = end + 1;
  }
  result.append(out, at);
  return result;
}

std::string invoiceSerialKey(const Json& invoiceConfig, const LocalDateTime& date) {
  const InvoiceConfig config = invoiceConfigFromJson(invoiceConfig);
  if (config.continuous()) return std::string(CONTINUOUS_SERIAL_KEY);
  // The year must follow the same April rule as financialYearText, or {FY} and the counter would
  // change on different days.
  if (config.financialYear()) {
    return std::string(FINANCIAL_YEAR_SERIAL_KEY_PREFIX) +
           std::to_string(date.month >= 4 ? date.year : date.year - 1);
  }
  return std::string(DAILY_SERIAL_KEY_PREFIX) + compactDate(date);
}

Saved<std::string> generateInvoiceNumber(Ports& ports) {
  const Json config = getInvoiceConfig(ports);
  // getInvoiceConfig chooses its defaults by whether a configuration or a sale is stored, so
  // without this write the first sale could switch new books to the earlier default. A failure
  // returns before a serial is consumed.
  if (!invoiceConfigStored(ports)) {
    const WriteStatus kept = writeRecord(ports, StoreCopy::Main, INVOICE_CONFIG_KEY, config);
    if (kept != WriteStatus::Ok) return {{}, kept};
  }
  const LocalDateTime now = localDateTime(ports.clock, ports.clock.nowMs());
  const Saved<long long> serial = consumeSerial(ports, invoiceSerialKey(config, now));
  return {formatInvoiceNumber(templateOf(config), serial.value, now), serial.status};
}

std::string peekNextInvoiceNumber(Ports& ports, const std::optional<Json>& config) {
  const Json used = config && config->is_object() ? *config : getInvoiceConfig(ports);
  const LocalDateTime now = localDateTime(ports.clock, ports.clock.nowMs());
  const long long next = lastSerial(ports, invoiceSerialKey(used, now)) + 1;
  return formatInvoiceNumber(templateOf(used), next, now);
}

Saved<std::string> generateBookingNumber(Ports& ports, double momentMs) {
  const std::string day = compactDate(localDateTime(ports.clock, momentMs));
  const Saved<long long> serial =
      consumeSerial(ports, std::string(BOOKING_SERIAL_KEY_PREFIX) + day);
  return {"BKG-" + day + "-" + padded(serial.value, 4), serial.status};
}

}  // namespace tallyhall
