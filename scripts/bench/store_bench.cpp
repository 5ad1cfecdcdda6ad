// Times the store's busiest operations natively with N stored sales of three lines each.
// Usage: store_bench SALE_JSON_FILE N...

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "native_ports.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "store/secure_store.h"

using namespace tallyhall;

namespace {

template <typename F>
double averageMs(int repetitions, F&& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) run(i);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repetitions;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: store_bench SALE_JSON N...\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  const Json sale = parseJson(text.str()).value();
  for (int a = 2; a < argc; ++a) {
    const int count = std::atoi(argv[a]);
    NativeEnvironment env;
    env.clock = NativeClock(1741168800000.0, 330);
    Ports ports = env.ports();
    Json sales = Json::array();
    for (int i = 0; i < count; ++i) {
      Json stored = sale;
      stored["id"] = "00000000-0000-4000-8000-" + std::to_string(100000000000 + i);
      stored["created_at"] = "2025-03-05T10:00:00.000Z";
      sales.push_back(stored);
    }
    writeRecord(ports, StoreCopy::Main, "tl_pos_transactions", sales);
    Json customers = Json::array();
    for (int i = 0; i < count / 10; ++i) {
      customers.push_back({{"id", std::to_string(i)}, {"name", "Customer " + std::to_string(i)},
                           {"phone", std::to_string(9000000000LL + i)}, {"address", ""}});
    }
    writeRecord(ports, StoreCopy::Main, "tl_pos_customers", customers);
    const double perSale =
        static_cast<double>(utf16Length(*env.storage.get("tl_pos_transactions"))) / count;

    const int reps = count >= 5000 ? 3 : 10;
    const double get = averageMs(reps, [&](int) { getTransactions(ports); });
    const double add = averageMs(reps, [&](int) { addTransaction(ports, sale); });
    const double upsert = averageMs(reps, [&](int i) {
      upsertCustomer(ports, {{"name", "Walk-in " + std::to_string(i)}, {"phone", "98" + std::to_string(i)},
                             {"address", ""}});
    });
    const double invoice = averageMs(reps, [&](int) { generateInvoiceNumber(ports); });
    std::printf("native sales=%d addTransaction=%.2fms getTransactions=%.2fms upsertCustomer=%.2fms "
                "generateInvoiceNumber=%.3fms stored_chars_per_sale=%.0f\n",
                count, add, get, upsert, invoice, perSale);
  }
  return 0;
}
