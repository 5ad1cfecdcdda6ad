/*
 * Builds vouchers as one JSON array from a count alone, with nothing random, so two runs time the
 * same book. Each voucher's date, amounts, entries and ids follow from its index. statements.cpp
 * stores the array through saveVouchers before it times any statement.
 */
#pragma once

// The benchmark's book: sales by cash, UPI and on credit with tax, cost journals and a few
// purchases, spread over two financial years. statements.mjs builds the same book in
// JavaScript for the WebAssembly run.

#include <cstdio>
#include <string>

#include "accounting/calendar.h"
#include "json/json.h"

inline tallyhall::Json benchVouchers(int count) {
  using tallyhall::Json;
  const auto entry = [](const char* ledger, double amount, const char* side) {
    return Json{{"ledger_id", ledger}, {"amount", amount}, {"type", side}};
  };
  Json vouchers = Json::array();
  for (int i = count - 1; i >= 0; --i) {  // stored newest first
    // The day number runs from 1 to 405, past the end of April, and relies on normalizedDate to
    // carry it into later months: 405 comes out as 2025-05-10, the day statements.cpp sets its
    // clock to.
    const std::string date = tallyhall::isoDate(tallyhall::normalizedDate(2024, 4, 1 + i % 405));
    const double net = 100 + (i % 97) * 3.5;
    const double tax = net * 0.18;
    Json entries;
    std::string type = "sales";
    // Debits must equal credits in each voucher. For i = 0, net is 100 and tax 18, so cash takes
    // 118 against 100 and 18; for i = 3, net is 110.5 and both sides get 55.25.
    switch (i % 4) {
      case 0:
        entries =
            Json::array({entry("led-cash", net + tax, "debit"), entry("led-sales", net, "credit"),
                         entry("led-gst-output", tax, "credit")});
        break;
      case 1:
        entries = Json::array({entry("led-upi-bank", net + tax, "debit"),
                               entry("led-service-income", net, "credit"),
                               entry("led-gst-output", tax, "credit")});
        break;
      case 2:
        entries = Json::array(
            {entry("led-debtors-default", net, "debit"), entry("led-sales", net, "credit")});
        break;
      default:
        type = "journal";
        entries = Json::array(
            {entry("led-cogs", net / 2, "debit"), entry("led-stock", net / 2, "credit")});
        break;
    }
    char number[32];
    std::snprintf(number, sizeof number, "POS-INV-%05d", i);
    char id[48];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    vouchers.push_back(
        Json{{"id", id},
             {"type", type},
             {"number", number},
             {"date", date},
             {"narration", std::string("POS ") + number + " — Customer " + std::to_string(i % 50)},
             {"entries", entries},
             {"source", "pos"},
             {"source_ref", id},
             {"created_at", date + "T06:30:00.000Z"}});
  }
  return vouchers;
}
