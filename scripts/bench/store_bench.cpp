// Times the store's busiest operations natively with N stored sales of three lines each, then
// the checkout's share of the store with 1,000 stored sales and 2,000 products: the sale
// appended, the stock deducted, and the two lists the sales screen reads back afterwards.
// Usage: store_bench SALE_JSON_FILE N...

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "native_ports.h"
#include "store/catalogue_store.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "vault/secure_store.h"

using namespace tallyhall;

namespace {

// Wall-clock mean of all the calls, the first included. The run's index is passed on so that a
// caller can vary its input; repetitions must be at least 1, as it divides the total.
template <typename F>
double averageMs(int repetitions, F&& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) run(i);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repetitions;
}

// The sales screen's catalogue shape: every third product tracks stock.
Json products(int count) {
  static const char* const kinds[] = {"Tea", "Coffee", "Rice", "Dal", "Soap"};
  Json out = Json::array();
  for (int i = 0; i < count; ++i) {
    char sku[16];
    std::snprintf(sku, sizeof sku, "SKU-%05d", i);
    out.push_back({{"id", "p" + std::to_string(i)},
                   {"name", "Product " + std::to_string(i) + " " + kinds[i % 5]},
                   {"sku", sku},
                   {"price", 10 + i % 90},
                   {"icon", "📦"},
                   {"track_stock", i % 3 == 0},
                   {"current_qty", 500},
                   {"cost_price", 5}});
  }
  return out;
}

// Copies one sample sale count times, changing only the id and the time. Adding i to a
// twelve-digit base keeps the last group of the id at twelve digits without padding.
Json storedSales(const Json& sale, int count) {
  Json sales = Json::array();
  for (int i = 0; i < count; ++i) {
    Json stored = sale;
    stored["id"] = "00000000-0000-4000-8000-" + std::to_string(100000000000 + i);
    stored["created_at"] = "2025-03-05T10:00:00.000Z";
    sales.push_back(stored);
  }
  return sales;
}

// Seeds its own environment, then repeats a whole checkout: both writes come before both reads, so
// each read meets lists that have just changed. The sales list grows from 1,000 to 1,010 over the
// ten rounds.
void benchCheckout(const Json& sale) {
  constexpr int kSales = 1000;
  constexpr int kProducts = 2000;
  constexpr int kReps = 10;
  NativeEnvironment env;
  env.clock = NativeClock(1741168800000.0, 330);
  Ports ports = env.ports();
  writeRecord(ports, StoreCopy::Main, "tl_pos_transactions", storedSales(sale, kSales));
  saveCatalogue(ports, Catalogue::Products, products(kProducts));
  double add = 0, deduct = 0, get = 0, getProducts = 0;
  for (int i = 0; i < kReps; ++i) {
    // Every id here is a multiple of 3, so products() marked all three lines as stock-tracked. The
    // third moves from p1500 to p1527, within the 2,000 products.
    const std::vector<StockLine> lines = {
        {"p0", 1}, {"p3", 1}, {"p" + std::to_string(1500 + i * 3), 1}};
    // Each step is timed once per round and divided by kReps, so the sums end as means over the
    // ten rounds.
    add += averageMs(1, [&](int) { addTransaction(ports, sale); }) / kReps;
    deduct += averageMs(1, [&](int) { deductStock(ports, lines); }) / kReps;
    // What the screen's reload costs at the boundary: the lists as JSON text.
    get += averageMs(1, [&](int) { readArrayText(ports, "tl_pos_transactions"); }) / kReps;
    getProducts += averageMs(1, [&](int) { readArrayText(ports, "tl_pos_products"); }) / kReps;
  }
  std::printf(
      "native checkout sales=%d products=%d addTransaction=%.2fms deductStock=%.2fms "
      "getTransactions=%.2fms getProducts=%.2fms together=%.2fms\n",
      kSales, kProducts, add, deduct, get, getProducts, add + deduct + get + getProducts);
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
    // A fresh environment for each N keeps the sales added for one size out of the next.
    NativeEnvironment env;
    env.clock = NativeClock(1741168800000.0, 330);
    Ports ports = env.ports();
    writeRecord(ports, StoreCopy::Main, "tl_pos_transactions", storedSales(sale, count));
    Json customers = Json::array();
    // One customer for every ten sales: 1,000 sales give 100 customers, and fewer than ten give
    // none.
    for (int i = 0; i < count / 10; ++i) {
      customers.push_back({{"id", std::to_string(i)},
                           {"name", "Customer " + std::to_string(i)},
                           {"phone", std::to_string(9000000000LL + i)},
                           {"address", ""}});
    }
    writeRecord(ports, StoreCopy::Main, "tl_pos_customers", customers);
    // Taken before the timed calls, while the list still holds exactly count sales; the adds below
    // would skew the figure.
    const double perSale =
        static_cast<double>(utf16Length(*env.storage.get("tl_pos_transactions"))) / count;

    // Large lists get fewer runs to keep the benchmark short. The reads come first, so they see
    // the seeded N, while each add makes the list one sale longer for the next.
    const int reps = count >= 5000 ? 3 : 10;
    const double get = averageMs(reps, [&](int) { getTransactions(ports); });
    const double add = averageMs(reps, [&](int) { addTransaction(ports, sale); });
    // The index gives each run a new name and a short phone such as 980, unlike the ten-digit
    // phones seeded above.
    const double upsert = averageMs(reps, [&](int i) {
      upsertCustomer(ports, {{"name", "Walk-in " + std::to_string(i)},
                             {"phone", "98" + std::to_string(i)},
                             {"address", ""}});
    });
    const double invoice = averageMs(reps, [&](int) { generateInvoiceNumber(ports); });
    std::printf(
        "native sales=%d addTransaction=%.2fms getTransactions=%.2fms upsertCustomer=%.2fms "
        "generateInvoiceNumber=%.3fms stored_chars_per_sale=%.0f\n",
        count, add, get, upsert, invoice, perSale);
  }
  // Runs once, after all the sizes, since its own counts are fixed and do not depend on N.
  benchCheckout(sale);
  return 0;
}
