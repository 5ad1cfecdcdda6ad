// Times the GST Returns tab's calls for a month of 10,000 sales within a financial year of
// 100,000 (April 2025 to March 2026, August holding 10,000): the screen's one call, and each
// download. Every call goes through invoke, as the window's pages make it; the first one
// also reads and converts the year's stored sales, which later calls find converted.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "api/invoke.h"
#include "json/json.h"
#include "native_ports.h"
#include "store/main_store.h"
#include "vault/secure_store.h"

using namespace tallyhall;

namespace {

struct Item {
  const char* name;
  const char* hsn;
  const char* unit;
  double price;
  double rate;
};

const Item kItems[] = {{"Rice", "1006", "KGS", 95, 5},
                       {"Electric kettle", "8516", "NOS", 999.99, 18},
                       {"Furniture", "9403", "NOS", 1250, 12},
                       {"Milk", "0401", "LTR", 60, 0}};

std::string two(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// Sale `i` of the year: one to three items, mostly walk-ins in the shop's state, every
// tenth to a registered buyer in Karnataka, every seventh to an unregistered one there.
Json sale(int i, int month, int day) {
  const int year = month >= 4 ? 2025 : 2026;
  const bool registered = i % 10 == 0;
  const bool elsewhere = registered || i % 7 == 0;
  const std::string place = elsewhere ? "29" : "27";
  Json items = Json::array();
  Json breakup = Json::array();
  double subtotal = 0;
  double tax = 0;
  for (int k = 0; k < 1 + i % 3; ++k) {
    const Item& item = kItems[(i + k) % 4];
    const double quantity = 1 + k;
    const double taxable = item.price * quantity;
    const long long paise = std::llround(taxable * 100);
    const long long igst = elsewhere ? (paise * static_cast<long long>(item.rate) + 50) / 100 : 0;
    const long long half = elsewhere ? 0 : (paise * static_cast<long long>(item.rate) + 100) / 200;
    items.push_back({{"id", item.name},
                     {"name", item.name},
                     {"price", item.price},
                     {"quantity", quantity},
                     {"kind", "product"},
                     {"tax_rate", item.rate},
                     {"hsn", item.hsn},
                     {"unit", item.unit},
                     {"supply_kind", item.rate == 0 ? "nil_rated" : "taxable"}});
    breakup.push_back({{"rate", item.rate},
                       {"taxable", taxable},
                       {"cgst", half / 100.0},
                       {"sgst", half / 100.0},
                       {"utgst", 0},
                       {"igst", igst / 100.0},
                       {"cess", 0}});
    subtotal += taxable;
    tax += (igst + 2 * half) / 100.0;
  }
  Json customer = {{"name", registered ? "Rao Traders" : ""}, {"phone", ""}, {"address", ""}};
  if (registered) customer["gstin"] = "29AABCR1718E1ZL";
  if (elsewhere) customer["state_code"] = "29";
  char number[32];
  std::snprintf(number, sizeof number, "INV/25-26/%06d", i + 1);
  return {
      {"id", "sale-" + std::to_string(i)},
      {"created_at", std::to_string(year) + "-" + two(month) + "-" + two(day) + "T06:00:00.000Z"},
      {"invoice_number", number},
      {"date", two(day) + "/" + two(month) + "/" + std::to_string(year)},
      {"time", "11:30:00"},
      {"items", items},
      {"subtotal", subtotal},
      {"tax_enabled", true},
      {"tax_rate", 18},
      {"tax_amount", tax},
      {"total", subtotal + tax},
      {"received", subtotal + tax},
      {"balance", 0},
      {"total_qty", 1},
      {"payment_mode", "Cash"},
      {"pay_later", false},
      {"customer", customer},
      {"currency", "INR"},
      {"currency_symbol", "\xE2\x82\xB9"},
      {"place_of_supply", place},
      {"tax_breakup", breakup}};
}

double millisecondsOf(Ports& ports, const char* operation, const std::string& arguments) {
  const auto start = std::chrono::steady_clock::now();
  const std::string result = invoke(ports, operation, arguments);
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  if (result.find("\"error\"") != std::string::npos)
    std::printf("%s: %s\n", operation, result.c_str());
  return elapsed.count();
}

}  // namespace

int main() {
  NativeEnvironment env;
  env.clock = NativeClock(1774944000000.0, 330);  // 2026-03-31 in India
  Ports ports = env.ports();
  (void)writeRecord(ports, StoreCopy::Main, TAX_SETTINGS_KEY,
                    Json{{"enabled", true}, {"rate", 18}, {"label", "GST"}, {"inclusive", false}});
  (void)writeRecord(
      ports, StoreCopy::Main, RECEIPT_CONFIG_KEY,
      Json{{"gstin", "27AAPFU0939F1ZV"}, {"registration", "regular"}, {"state_code", "27"}});

  // Newest first, as stored: 10,000 in August, 90,000 over the other eleven months.
  Json sales = Json::array();
  int i = 0;
  for (const int month : {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}) {
    const int count = month == 8 ? 10000 : 90000 / 11 + (month == 3 ? 90000 % 11 : 0);
    for (int n = 0; n < count; ++n, ++i) sales.push_back(sale(i, month, 1 + n % 28));
  }
  std::reverse(sales.begin(), sales.end());
  // A plain list where the store expects its sealed one: the first read seals it.
  env.storage.set(TRANSACTIONS_KEY, toJsonText(sales));
  std::printf("sales in the year: %zu, in August 2025: 10000\n", sales.size());

  const std::string august = R"({"period":"082025"})";
  std::printf("first gstReturns (reads the year's sales): %.0f ms\n",
              millisecondsOf(ports, "gstReturns", august));
  for (const char* operation :
       {"gstReturns", "exportGstr1Json", "exportGstr3bJson", "exportGstReturnsWorkbook"}) {
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) runs.push_back(millisecondsOf(ports, operation, august));
    std::sort(runs.begin(), runs.end());
    std::printf("%s: median %.0f ms of 7\n", operation, runs[3]);
  }
}
