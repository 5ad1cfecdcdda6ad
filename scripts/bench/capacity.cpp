// Capacity benchmark: books of N three-line sales rung up through the core's checkout over a
// SQLite database (record lists in rows, the other values in memory), then per size: the
// checkout's median time, the history list, the year's trial balance and one day's day book
// (first and repeated) and the database size.
// The fixture database of each size is kept in /tmp and reused by later runs.
// Usage: capacity_bench SIZE...

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "api/invoke.h"
#include "data_file.h"
#include "native_ports.h"
#include "records/moments.h"
#include "sqlite_record_lists.h"
#include "vault/persist_snapshot.h"

using namespace tallyhall;
namespace fs = std::filesystem;

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct Shop {
  explicit Shop(const fs::path& file) {
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    lists = std::make_unique<SqliteRecordLists>(db);
    env.clock = NativeClock(*parseIsoTimestamp("2025-06-01T04:30:00.000Z"), 330);
    ports.lists = lists.get();
  }
  ~Shop() {
    lists.reset();
    sqlite3_close(db);
  }
  // One operation, one transaction, as the window runs them.
  std::string call(const std::string& operation, const std::string& arguments) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::string result = invoke(ports, operation, arguments);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return result;
  }
  sqlite3* db = nullptr;
  std::unique_ptr<SqliteRecordLists> lists;
  NativeEnvironment env;
  Ports ports = env.ports();
};

std::string cartText(const std::vector<Json>& products, int sale) {
  Json lines = Json::array();
  for (int i = 0; i < 3; ++i) {
    Json line = products[(sale * 3 + i) % products.size()];
    line["quantity"] = 1 + (sale + i) % 3;
    line["kind"] = "product";
    lines.push_back(line);
  }
  return toJsonText(Json{{"cart",
                          {{"lines", lines},
                           {"customer",
                            {{"name", "Customer " + std::to_string(sale % 50)},
                             {"phone", "98" + std::to_string(10000000 + sale % 50)}}}}}});
}

std::vector<Json> catalogue(Shop& shop) {
  std::vector<Json> products;
  const Json stored = parseJson(shop.call("getProducts", "{}")).value_or(Json::array());
  for (const Json& product : stored) products.push_back(product);
  if (!products.empty()) return products;
  for (int i = 0; i < 200; ++i) {
    const Json fields{
        {"name", "Item " + std::to_string(i)}, {"price", 50 + i},     {"cost_price", 30 + i},
        {"gst_rate", i % 3 == 0 ? 5 : 18},     {"track_stock", true}, {"current_qty", 1e9}};
    products.push_back(*parseJson(shop.call("addProduct", toJsonText(Json{{"fields", fields}}))));
  }
  return products;
}

// The sales are spread over a year, a day at a time, so the day book has a day to show.
void ringUp(Shop& shop, const std::vector<Json>& products, int from, int to, int perDay) {
  const double start = *parseIsoTimestamp("2024-04-01T04:30:00.000Z");
  for (int sale = from; sale < to; ++sale) {
    shop.env.clock.setNow(start + (sale / perDay) * 86400000.0 + (sale % perDay) * 1000.0);
    shop.call("checkout", cartText(products, sale));
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::uintmax_t databaseBytes(const fs::path& file) {
  std::uintmax_t total = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const auto size = fs::file_size(file.string() + suffix, error);
    if (!error) total += size;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  for (int a = 1; a < argc; ++a) {
    const int size = std::stoi(argv[a]);
    const int perDay = std::max(1, size / 365);
    const fs::path file = "/tmp/tallyhall-capacity-" + std::to_string(size) + ".db";
    const fs::path kept = file.string() + ".values.json";  // the whole values beside the rows
    Shop shop(file);
    if (fs::exists(kept)) {
      restoreFromPersistSnapshot(shop.env.storage, *readWholeFile(kept));
    }
    const std::vector<Json> products = catalogue(shop);
    const int have = static_cast<int>(parseJson(shop.call("getTransactions", "{}"))->size());
    const auto build = std::chrono::steady_clock::now();
    if (have < size) ringUp(shop, products, have, size, perDay);
    const double buildMs = msSince(build);
    sqlite3_exec(shop.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    (void)writeFileAtomically(kept, buildPersistSnapshot(shop.env.storage));

    // A fresh connection and cache, as a new window opens the books.
    Shop open(file);
    restoreFromPersistSnapshot(open.env.storage, *readWholeFile(kept));
    open.env.clock.setNow(*parseIsoTimestamp("2025-03-31T10:00:00.000Z"));
    const auto first = std::chrono::steady_clock::now();
    const std::string history = open.call("getTransactions", "{}");
    const double historyFirst = msSince(first);
    const auto again = std::chrono::steady_clock::now();
    open.call("getTransactions", "{}");
    const double historyAgain = msSince(again);
    const std::string year = R"({"range":{"from":"2024-04-01","to":"2025-03-31"}})";
    const std::string day = R"({"range":{"from":"2024-10-01","to":"2024-10-01"}})";
    double tb[2], db[2];
    for (int i = 0; i < 2; ++i) {
      auto t = std::chrono::steady_clock::now();
      open.call("getTrialBalance", year);
      tb[i] = msSince(t);
      t = std::chrono::steady_clock::now();
      open.call("getDayBook", day);
      db[i] = msSince(t);
    }
    std::vector<double> checkouts;
    for (int i = 0; i < 21; ++i) {
      const auto t = std::chrono::steady_clock::now();
      open.call("checkout", cartText(products, size + i));
      checkouts.push_back(msSince(t));
    }
    sqlite3_exec(open.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    const double dbMb = databaseBytes(file) / 1e6;
    std::printf(
        "sales=%d built_in_ms=%.0f checkout_median_ms=%.2f history_first_ms=%.1f "
        "history_again_ms=%.1f history_chars=%zu trial_balance_year_first_ms=%.1f "
        "trial_balance_year_again_ms=%.1f day_book_first_ms=%.1f day_book_again_ms=%.1f "
        "database_mb=%.1f\n",
        size, buildMs, median(checkouts), historyFirst, historyAgain, history.size(), tb[0], tb[1],
        db[0], db[1], dbMb);
    std::fflush(stdout);
  }
  return 0;
}
