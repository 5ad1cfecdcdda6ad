#pragma once

// Small fixtures for the books' tests: a store on a fixed clock, sale records written the
// way the till stores them, and balanced entries.

#include <ctime>
#include <string>
#include <vector>

#include "accounting/books_store.h"
#include "accounting/records.h"
#include "json/json.h"
#include "native_ports.h"

// Sale fixtures are written with designated initializers naming only what a case changes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tallyhall::testing_books {

// Milliseconds of a UTC wall-clock moment.
inline double utcMoment(int year, int month, int day, int hour = 12, int minute = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return static_cast<double>(timegm(&t)) * 1000.0;
}

// A fresh, empty store whose clock stands still at a chosen moment (India time by default).
struct BooksStore {
  NativeEnvironment env;
  Ports ports = env.ports();

  explicit BooksStore(double nowMs = utcMoment(2025, 5, 10), int offsetMinutes = 330) {
    env.clock = NativeClock(nowMs, offsetMinutes);
  }
  void at(double nowMs) { env.clock.setNow(nowMs); }
  Books books() { return *readBooks(ports); }
};

struct SaleLineSpec {
  double price;
  double quantity;
  std::string kind = "product";
  double costAtSale = 0;  // 0: the line carries no cost (untracked or a service)
};

struct SaleSpec {
  std::string id = "sale-1";
  std::string invoice = "INV-0001";
  std::string paymentMode = "Cash";
  std::vector<SaleLineSpec> items;
  double subtotal = 0;
  bool taxEnabled = false;
  double tax = 0;
  double total = 0;
  std::optional<double> received;
  std::string date = "10/05/2025";
  std::string createdAt = "2025-05-10T06:30:00.000Z";
  std::string customer;
};

inline Json saleJson(const SaleSpec& s) {
  Json items = Json::array();
  for (const SaleLineSpec& line : s.items) {
    Json item{
        {"name", "item"}, {"price", line.price}, {"quantity", line.quantity}, {"kind", line.kind}};
    if (line.costAtSale > 0) item["cost_at_sale"] = line.costAtSale;
    items.push_back(item);
  }
  Json sale{{"id", s.id},
            {"invoice_number", s.invoice},
            {"date", s.date},
            {"items", items},
            {"subtotal", s.subtotal},
            {"tax_enabled", s.taxEnabled},
            {"tax_amount", s.tax},
            {"total", s.total},
            {"payment_mode", s.paymentMode},
            {"pay_later", s.paymentMode == "Pay Later"},
            {"customer", Json{{"name", s.customer}, {"phone", ""}, {"address", ""}}},
            {"created_at", s.createdAt}};
  if (s.received) sale["received"] = *s.received;
  return sale;
}

inline VoucherEntry dr(const std::string& ledger, double amount) {
  return {ledger, amount, Side::Debit};
}
inline VoucherEntry cr(const std::string& ledger, double amount) {
  return {ledger, amount, Side::Credit};
}

// Adds a hand-made voucher the way the voucher form does.
inline Json addManualVoucher(Ports& ports, const std::string& type, const std::string& date,
                             const std::vector<VoucherEntry>& entries,
                             const std::string& narration = "") {
  return addVoucher(ports, Json{{"type", type},
                                {"date", date},
                                {"entries", entriesToJson(entries)},
                                {"narration", narration},
                                {"source", "manual"}})
      .value;
}

}  // namespace tallyhall::testing_books
